// The layer's words in each language it has a catalog for, on the in-memory display: the
// edit box's menu with a mnemonic of its own on every item and room for its longest item, the
// caption of a Cancel button, the rejected value's error, the accessible descriptions; and
// English where the user names no language the layer has.
#include "platform/Translations.h"
#include "ConvertError.h"
#include "InLanguage.h"
#include "ProgramFixture.h"
#include "accessibility/AccessibleActions.h"
#include "controls/EditMenu.h"
#include "graphics/Canvas.h"
#include "graphics/Mnemonic.h"
#include "system/Utf8.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <set>

namespace {

struct Language
{
    std::string Name;     // as LANGUAGE names it
    std::string Rejected; // the error box's words for "abc"
};

const Language Languages[] = {
    {"de", "„abc“ ist kein gültiger Ganzzahlwert"},      {"fr", "« abc » n’est pas un nombre entier valide"},
    {"es", "«abc» no es un valor entero válido"},        {"it", "«abc» non è un valore intero valido"},
    {"ja", "「abc」は有効な整数値ではありません"},       {"zh_CN", "“abc”不是有效的整数值"},
    {"ru", "«abc» не является допустимым целым числом"}, {"ar", "«abc» ليس عددًا صحيحًا صالحًا"},
};

class Translations : public test::ProgramFixture
{
protected:
    Translations()
    {
        Form = new TForm(Application);
        Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Edit->Text = "50";
        Cancel = new TBitBtn(Form);
        Cancel->SetParent(Form);
        Form->Show();
        Settle();
    }

    // Opens the edit box's menu and, once it is up, presses a key typing Typed (with its
    // virtual key Key); false if the menu stayed open after it.
    bool ChooseInMenu(unsigned Key, const std::string& Typed)
    {
        bool Pressed = false;
        bool StayedOpen = false;
        Display().SetUser([&] {
            if (!Application->Popup()) return false;
            StayedOpen = Pressed;
            Display().PressKey(Pressed ? VK_ESCAPE : Key, 0, Pressed ? "" : Typed);
            Pressed = true;
            return true;
        });
        vcl::OpenEditMenu(*Edit, {0, 0});
        Display().SetUser([] { return false; });
        return Pressed && !StayedOpen;
    }

    // The key that types the mnemonic of the item with the English caption Caption.
    bool ChooseByMnemonic(const char* Caption)
    {
        const char32_t Letter = vcl::MnemonicCharacter(vcl::Translated(Caption));
        std::string Typed;
        vcl::AppendUtf8(Typed, Letter);
        const bool Latin = Letter < 0x80 && std::isalpha(static_cast<int>(Letter));
        return ChooseInMenu(Latin ? static_cast<unsigned>(std::toupper(static_cast<int>(Letter))) : 0, Typed);
    }

    std::vector<vcl::MenuItem> MenuItems() const { return vcl::EditMenuFor(*Edit).Items; }

    // What the menu's width leaves beside its widest item: the same in every language, so the
    // menu grows with its words and cuts none.
    int RoomBesideWidestItem() const
    {
        const std::vector<vcl::MenuItem> Items = MenuItems();
        vcl::PixelBuffer Nothing;
        TCanvas Measure(Nothing);
        Measure.Font.Assign(Form->Font());
        int Widest = 0;
        for (const vcl::MenuItem& Item : Items) Widest = std::max(Widest, Measure.CaptionWidth(Item.Caption));
        return vcl::PopupMenu(Items, Form->Font()).Size().cx - Widest;
    }

    TForm* Form;
    TEdit* Edit;
    TBitBtn* Cancel;
};

TEST_F(Translations, EveryCatalogHasARowHere)
{
    std::vector<std::string> Named;
    for (const Language& L : Languages) Named.push_back(L.Name);
    std::vector<std::string> Compiled = test::TranslatedLanguages();
    std::sort(Named.begin(), Named.end());
    std::sort(Compiled.begin(), Compiled.end());
    EXPECT_EQ(Named, Compiled);
}

TEST_F(Translations, EachLanguageSpeaksItsOwnWordsWithMnemonicsOfItsOwn)
{
    const std::vector<vcl::MenuItem> English = MenuItems();
    const int EnglishRoom = RoomBesideWidestItem();
    const std::vector<const TControl*> Actors{Cancel, Edit};
    std::vector<std::string> EnglishDescriptions;
    for (const TControl* Control : Actors)
        EnglishDescriptions.push_back(vcl::a11y::ActionsOf(Control).at(0).Description);
    for (const Language& L : Languages) {
        SCOPED_TRACE(L.Name);
        test::InLanguage Speaking(L.Name);
        const std::vector<vcl::MenuItem> Items = MenuItems();
        ASSERT_EQ(Items.size(), English.size());
        std::set<char32_t> Mnemonics;
        for (std::size_t I = 0; I < Items.size(); ++I) {
            if (Items[I].Separator()) continue;
            EXPECT_NE(Items[I].Caption, English[I].Caption);
            const char32_t Mnemonic = vcl::MnemonicCharacter(Items[I].Caption);
            EXPECT_NE(Mnemonic, 0u) << Items[I].Caption << " has no mnemonic";
            EXPECT_TRUE(Mnemonics.insert(Mnemonic).second) << Items[I].Caption << " shares its mnemonic";
        }
        EXPECT_EQ(RoomBesideWidestItem(), EnglishRoom);
        EXPECT_EQ(test::ConvertErrorMessage("abc"), L.Rejected);
        Cancel->SetKind(bkCancel);
        EXPECT_EQ(Cancel->Caption(), vcl::Translated("Cancel"));
        EXPECT_NE(Cancel->Caption(), "Cancel");
        for (std::size_t I = 0; I < Actors.size(); ++I)
            EXPECT_NE(vcl::a11y::ActionsOf(Actors[I]).at(0).Description, EnglishDescriptions[I]);
    }
}

TEST_F(Translations, TheTranslatedMnemonicsChooseTheirItems)
{
    for (const Language& L : Languages) {
        SCOPED_TRACE(L.Name);
        test::InLanguage Speaking(L.Name);
        Edit->Text = "50";
        Edit->SelectAll();
        EXPECT_TRUE(ChooseByMnemonic("&Delete"));
        EXPECT_EQ(Edit->GetText(), "");
        Edit->Text = "50";
        Edit->SetSelection(2, 2);
        EXPECT_TRUE(ChooseByMnemonic("Select &All"));
        EXPECT_EQ(Edit->SelLength(), 2);
    }
    // An input method's kana on the D key still finds "(&D)" by the key.
    test::InLanguage Japanese("ja");
    Edit->SelectAll();
    EXPECT_TRUE(ChooseInMenu('D', "し"));
    EXPECT_EQ(Edit->GetText(), "");
}

TEST_F(Translations, EnglishWhereTheUserNamesNoLanguageWithACatalog)
{
    {
        test::InLanguage Dutch("nl");
        EXPECT_EQ(test::ConvertErrorMessage("abc"), "'abc' is not a valid integer value");
        EXPECT_EQ(MenuItems().front().Caption, "&Undo");
    }
    {
        test::InLanguage DutchThenFrench("nl:fr");
        EXPECT_EQ(MenuItems().front().Caption, "&Annuler") << "the next language of LANGUAGE's list";
    }
    // glibc ignores LANGUAGE while the messages locale is "C".
    setenv("LC_ALL", "C", 1);
    setenv("LANGUAGE", "de", 1);
    vcl::UseUserLanguage();
    EXPECT_EQ(MenuItems().front().Caption, "&Undo");
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
}

} // namespace
