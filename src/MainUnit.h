#pragma once

#include <vcl.h>

class TMainForm : public TForm
{
public: // Published: filled and bound by the layout.
    TBitBtn* RunOptionBitBtn = nullptr;
    void RunOptionBitBtnClick(TObject* Sender);

    explicit TMainForm(TComponent* Owner);

private:
    // Last, so that the members above exist when it reads the layout.
    vcl::FormLayout<TMainForm> FLayout{this};
};

extern TMainForm* MainForm;
