object A: TA
  object B0: TB
  object B1: TB
  object B2: TB
  object B3: TB
  end
  end
  end
  end
  Data = {00FF 7e}
end
