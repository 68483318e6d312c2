// The shaper of the vcl-shaping module: FriBidi gives each character its embedding level,
// the text is cut into runs of one level and one face, HarfBuzz shapes each run, and the runs
// are put in visual order.
#include "platform/linux/fonts/Shaper.h"

#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include FT_SIZES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace vcl {
namespace {

// Characters that belong to the character before them, and are shaped in its face: marks,
// the joiners, variation selectors, emoji modifiers and tags, the keycap.
bool JoinsPrevious(char32_t Code)
{
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), Code)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        break;
    }
    // The category test above misses some of these: the joiners and tags are format characters,
    // and the skin tones are modifier symbols.
    return Code == 0x200C || Code == 0x200D || (Code >= 0xFE00 && Code <= 0xFE0F) ||
           (Code >= 0x1F3FB && Code <= 0x1F3FF) || (Code >= 0xE0020 && Code <= 0xE007F) ||
           (Code >= 0xE0100 && Code <= 0xE01EF);
}

// A regional indicator (half a flag) that completes the one before it.
bool SecondOfFlag(const std::vector<ShapingCharacter>& Characters, std::size_t I,
                  const std::vector<bool>& Joined)
{
    const auto Regional = [](char32_t Code) { return Code >= 0x1F1E6 && Code <= 0x1F1FF; };
    // Looking at Joined of the one before pairs the indicators off from the left. Four in a row
    // give Joined false, true, false, true: two flags, not one chain of four.
    return I > 0 && Regional(Characters[I].Code) && Regional(Characters[I - 1].Code) && !Joined[I - 1];
}

// A stretch of the text that HarfBuzz can shape in one go. First and End index the characters in
// text order and keep doing so after the runs are reordered. An odd Level means the run reads
// right to left.
struct Run
{
    std::size_t First = 0; // characters [First, End)
    std::size_t End = 0;
    FriBidiLevel Level = 0;
    const ShapingFace* Face = nullptr;
};

// The Unicode bidirectional algorithm's levels for a paragraph read left to right.
std::vector<FriBidiLevel> Levels(const std::vector<ShapingCharacter>& Characters)
{
    const auto Count = static_cast<FriBidiStrIndex>(Characters.size());
    std::vector<FriBidiChar> Codes(Characters.size());
    std::transform(Characters.begin(), Characters.end(), Codes.begin(),
                   [](const ShapingCharacter& C) { return static_cast<FriBidiChar>(C.Code); });
    std::vector<FriBidiCharType> Types(Characters.size());
    std::vector<FriBidiBracketType> Brackets(Characters.size());
    std::vector<FriBidiLevel> Result(Characters.size(), 0);
    fribidi_get_bidi_types(Codes.data(), Count, Types.data());
    fribidi_get_bracket_types(Codes.data(), Count, Types.data(), Brackets.data());
    FriBidiParType Direction = FRIBIDI_PAR_LTR;
    // The call returns the highest level plus one, so zero can only mean failure; the line is then
    // shown as plain left-to-right text.
    if (fribidi_get_par_embedding_levels_ex(Types.data(), Brackets.data(), Count, &Direction,
                                            Result.data()) == 0)
        std::fill(Result.begin(), Result.end(), 0);
    return Result;
}

// Cuts the characters into runs in text order, without gaps or overlaps. A joined character never
// opens a run, so a base and its marks reach HarfBuzz together even when another face or level was
// given to the mark.
std::vector<Run> RunsOf(const std::vector<ShapingCharacter>& Characters)
{
    const std::vector<FriBidiLevel> Level = Levels(Characters);
    std::vector<bool> Joined(Characters.size(), false);
    std::vector<Run> Runs;
    for (std::size_t I = 0; I < Characters.size(); ++I) {
        // The first character is never joined, whatever it is, so Runs.back() below always has a
        // run to read.
        Joined[I] = I > 0 && (JoinsPrevious(Characters[I].Code) || SecondOfFlag(Characters, I, Joined));
        const ShapingFace* Face = Joined[I] ? Runs.back().Face : Characters[I].Face;
        const FriBidiLevel At = Joined[I] ? Runs.back().Level : Level[I];
        if (Runs.empty() || Runs.back().Face != Face || Runs.back().Level != At)
            Runs.push_back({I, I, At, Face});
        Runs.back().End = I + 1;
    }
    return Runs;
}

// Rule L2: from the highest level down to the lowest odd one, every sequence of runs at that
// level or above is reversed.
void PutInVisualOrder(std::vector<Run>& Runs)
{
    int Highest = 0;
    // With no odd level this stays at INT_MAX and the loop below does not run: a line without
    // right-to-left runs keeps its order.
    int LowestOdd = INT_MAX;
    for (const Run& R : Runs) {
        Highest = std::max(Highest, static_cast<int>(R.Level));
        if (R.Level % 2 == 1) LowestOdd = std::min(LowestOdd, static_cast<int>(R.Level));
    }
    // Runs A B C D E at levels 0 1 2 1 0: level 2 reverses C alone, level 1 reverses B C D, giving
    // A D C B E. Only whole runs move here, because HarfBuzz already returns a right-to-left run's
    // glyphs in visual order.
    for (int Level = Highest; Level >= LowestOdd && Level > 0; --Level)
        for (auto From = Runs.begin(); From != Runs.end();) {
            if (From->Level < Level) {
                ++From;
                continue;
            }
            auto To = std::find_if(From, Runs.end(), [&](const Run& R) { return R.Level < Level; });
            std::reverse(From, To);
            From = To;
        }
}

int Pixels(hb_position_t Value, double Scale)
{
    return static_cast<int>(std::lround(Value * Scale / 64.0));
}

class HarfBuzzShaper final : public Shaper
{
public:
    ShapedText Shape(std::string_view Text, const std::vector<ShapingCharacter>& Characters) override
    {
        std::vector<Run> Runs = RunsOf(Characters);
        PutInVisualOrder(Runs);
        ShapedText Glyphs;
        // Only a first guess: ligatures give fewer glyphs than characters, decomposed characters
        // more.
        Glyphs.reserve(Characters.size());
        for (const Run& R : Runs) {
            const std::size_t Start = Characters[R.First].Byte;
            // The end comes from the next character in the text, not from the next run, which
            // after reordering may lie elsewhere. With characters at bytes 0, 1 and 3, the run [1,
            // 2) covers bytes 1 to 3.
            const std::size_t End = R.End < Characters.size() ? Characters[R.End].Byte : Text.size();
            ShapeRun(Text, Start, End, R, Glyphs);
        }
        return Glyphs;
    }

private:
    void ShapeRun(std::string_view Text, std::size_t Start, std::size_t End, const Run& R, ShapedText& Glyphs)
    {
        // Has to precede the creation of the HarfBuzz font, which takes its scale from the size
        // active in the face at that moment. The face may have been left at another size.
        FT_Activate_Size(R.Face->Size);
        const std::unique_ptr<hb_font_t, decltype(&hb_font_destroy)> Font(
            hb_ft_font_create_referenced(R.Face->Face), hb_font_destroy);
        // The same flags as the renderer's, so the advances measured here are those of the glyphs
        // it draws.
        hb_ft_font_set_load_flags(Font.get(), R.Face->LoadFlags);
        const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> Buffer(hb_buffer_create(),
                                                                                hb_buffer_destroy);
        // The whole text is passed with the run as a range in it. HarfBuzz can then see the
        // neighbouring characters, which matters to joining scripts at a run's edge, and the
        // clusters it reports are byte offsets into Text, not into the run.
        hb_buffer_add_utf8(Buffer.get(), Text.data(), static_cast<int>(Text.size()),
                           static_cast<unsigned>(Start), static_cast<int>(End - Start));
        const bool RightToLeft = R.Level % 2 == 1;
        // Set before the guess below, which fills in only what is still unset: the script and the
        // language. The direction therefore stays the one the embedding level gave.
        hb_buffer_set_direction(Buffer.get(), RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(Buffer.get());
        hb_shape(Font.get(), Buffer.get(), Features, FeatureCount);
        unsigned Count = 0;
        // After shaping, codepoint holds a glyph index of the face and no longer a character.
        // Several glyphs may carry the same cluster.
        const hb_glyph_info_t* Info = hb_buffer_get_glyph_infos(Buffer.get(), &Count);
        const hb_glyph_position_t* Position = hb_buffer_get_glyph_positions(Buffer.get(), &Count);
        for (unsigned I = 0; I < Count; ++I)
            Glyphs.push_back({R.Face->Id, Info[I].codepoint, Info[I].cluster,
                              Pixels(Position[I].x_advance, R.Face->Scale),
                              Pixels(Position[I].x_offset, R.Face->Scale),
                              Pixels(Position[I].y_offset, R.Face->Scale), RightToLeft});
    }

    static constexpr unsigned FeatureCount = 2;
    // Value 0 turns a feature off, here from the buffer's start to its end.
    const hb_feature_t Features[FeatureCount] = {{HB_TAG('k', 'e', 'r', 'n'), 0, 0, HB_FEATURE_GLOBAL_END},
                                                 {HB_TAG('l', 'i', 'g', 'a'), 0, 0, HB_FEATURE_GLOBAL_END}};
};

} // namespace
} // namespace vcl

// LoadedShaper looks this function up by its name as a string, so the name must stay the same
// there and here, unmangled and exported.
extern "C" __attribute__((visibility("default"))) vcl::Shaper* vcl_shaper()
{
    return new vcl::HarfBuzzShaper;
}
