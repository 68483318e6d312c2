/*
 * Keeps one integer for a dialog: SetOption also writes it to the edit box, while typed text
 * reaches it only through OkBitBtnClick.
 */
#include "OptionUnit.h"

template <> const vcl::Published<TOptionForm>& vcl::PublishedOf<TOptionForm>()
{
    static const Published<TOptionForm> Table{
        "TOptionForm",
        {
            PublishedField("OptionEdit", &TOptionForm::OptionEdit),
            PublishedField("OptionLabel", &TOptionForm::OptionLabel),
            PublishedField("OkBitBtn", &TOptionForm::OkBitBtn),
            PublishedField("BitBtn1", &TOptionForm::BitBtn1),
        },
        {PublishedMethod("OkBitBtnClick", &TOptionForm::OkBitBtnClick)},
    };
    return Table;
}

TOptionForm::TOptionForm(TComponent* Owner) : TForm(Owner) {}

void TOptionForm::SetOption(int Value)
{
    FOption = Value;
    OptionEdit->Text = IntToStr(FOption);
}

int TOptionForm::GetOption()
{
    return FOption;
}

void TOptionForm::OkBitBtnClick(TObject* /*Sender*/)
{
    AnsiString OptionText = OptionEdit->Text;
    // StrToInt throws on text that is no integer, before the assignment, so FOption keeps its
    // earlier value.
    FOption = StrToInt(OptionText);
}
