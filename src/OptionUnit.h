#pragma once

#include <vcl.h>

class TOptionForm : public TForm
{
public: // Published: filled and bound by the layout.
    TEdit* OptionEdit = nullptr;
    TLabel* OptionLabel = nullptr;
    TBitBtn* OkBitBtn = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    void OkBitBtnClick(TObject* Sender);

private:
    int FOption = 0;

public:
    explicit TOptionForm(TComponent* Owner);
    void SetOption(int Value);
    int GetOption();

private:
    // Last, so that the members above exist when it reads the layout.
    vcl::FormLayout<TOptionForm> FLayout{this};
};
