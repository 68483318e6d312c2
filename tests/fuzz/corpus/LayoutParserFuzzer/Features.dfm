object OptionForm: TOptionForm
  Caption = 'it''s'#13#10'ok' + #8364
  BorderIcons = [biSystemMenu, biMinimize]
  Left = $10
  Top = -5
  object OptionEdit: TEdit
    Text = ''
  end
  object OptionLabel: TLabel
    Caption = '&Option'
  end
  object OkBitBtn: TBitBtn
    Kind = bkOK
    OnClick = OkBitBtnClick
  end
  object BitBtn1: TBitBtn
    Kind = bkCancel
  end
end
