/*
 * Opens the option dialog from a button click, preset to 50, and shows the number it ends with.
 */
#include "MainUnit.h"

#include "OptionUnit.h"

TMainForm* MainForm = nullptr;

template <> const vcl::Published<TMainForm>& vcl::PublishedOf<TMainForm>()
{
    static const Published<TMainForm> Table{
        "TMainForm",
        {PublishedField("RunOptionBitBtn", &TMainForm::RunOptionBitBtn)},
        {PublishedMethod("RunOptionBitBtnClick", &TMainForm::RunOptionBitBtnClick)},
    };
    return Table;
}

TMainForm::TMainForm(TComponent* Owner) : TForm(Owner) {}

void TMainForm::RunOptionBitBtnClick(TObject* /*Sender*/)
{
    TOptionForm* OptionForm = new TOptionForm(this);
    OptionForm->SetOption(50);
    // Read before the dialog is shown, so a result other than 1 leaves 50 to be displayed.
    int Value = OptionForm->GetOption();
    int Result = OptionForm->ShowModal();
    if (Result == 1) Value = OptionForm->GetOption();
    ShowMessage(IntToStr(Value));
    delete OptionForm;
}
