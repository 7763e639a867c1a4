/*
 * Turns code points into the facts that run splitting, line breaking and font choice are built on.
 * Classify asks HarfBuzz's Unicode tables for script and general category and folds them into the
 * coarser Script and BidiClass. The predicates after it are plain range or list tests that do not
 * go through Classify. CjkGroupOf settles one CJK font group for a whole string, and
 * GroupForScript then maps a character's script to a group with that answer passed in. Nothing
 * here keeps state, so calls can come in any order.
 */
#include "CharClass.h"

#include <hb.h>

#include <algorithm>
#include <iterator>

namespace tg::textdetail {

CharClass Classify(char32_t cp) {
    CharClass out;
    // Direction marks are strong but keep Script::Common and tag 0, so they can set a paragraph's
    // direction without choosing a font. Left to the code below, LRM would come out neutral.
    if (cp == 0x200E) return {Script::Common, BidiClass::Left, 0};                   // LRM
    if (cp == 0x200F || cp == 0x061C) return {Script::Common, BidiClass::Right, 0};  // RLM, ALM

    hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    const hb_script_t script = hb_unicode_script(funcs, cp);
    const hb_unicode_general_category_t gc = hb_unicode_general_category(funcs, cp);

    const bool common = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_UNKNOWN;
    // Tag 0 means "no script of its own"; Paragraph::Split reads it as a run still waiting for
    // one. Scripts folded into the two Other values keep their real tag, so Split can still tell
    // them apart.
    out.hbScript = (common || script == HB_SCRIPT_INHERITED) ? 0u : uint32_t(script);
    switch (script) {
        case HB_SCRIPT_LATIN:
            out.script = Script::Latin;
            break;
        case HB_SCRIPT_GREEK:
            out.script = Script::Greek;
            break;
        case HB_SCRIPT_CYRILLIC:
            out.script = Script::Cyrillic;
            break;
        case HB_SCRIPT_ARABIC:
            out.script = Script::Arabic;
            break;
        case HB_SCRIPT_DEVANAGARI:
            out.script = Script::Devanagari;
            break;
        case HB_SCRIPT_HAN:
        case HB_SCRIPT_BOPOMOFO:
            out.script = Script::Han;
            break;
        case HB_SCRIPT_HIRAGANA:
            out.script = Script::Hiragana;
            break;
        case HB_SCRIPT_KATAKANA:
            out.script = Script::Katakana;
            break;
        case HB_SCRIPT_HANGUL:
            out.script = Script::Hangul;
            break;
        case HB_SCRIPT_HEBREW:
        case HB_SCRIPT_SYRIAC:
        case HB_SCRIPT_THAANA:
        case HB_SCRIPT_NKO:
        case HB_SCRIPT_SAMARITAN:
        case HB_SCRIPT_MANDAIC:
        case HB_SCRIPT_ADLAM:
            out.script = Script::OtherRightToLeft;
            break;
        case HB_SCRIPT_COMMON:
        case HB_SCRIPT_UNKNOWN:
        case HB_SCRIPT_INHERITED:
            out.script = Script::Common;
            break;
        default:
            out.script = Script::OtherLeftToRight;
            break;
    }

    // The order of these tests matters. Marks come first, so a Devanagari vowel sign attaches to
    // its letter instead of counting as Left; ZWJ and ZWNJ get here through their inherited
    // script.
    if (gc == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
        gc == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || gc == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
        script == HB_SCRIPT_INHERITED) {
        // Digits are tested before script: Persian U+06F5 has the Arabic script but becomes
        // Number, not Right, while out.script still leads it to the Arabic font.
        out.bidi = BidiClass::Attach;
    } else if (gc == HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER) {
        out.bidi = BidiClass::Number;
    } else if (out.script == Script::Common) {
        out.bidi = BidiClass::Neutral;
    } else if (out.script == Script::Arabic || out.script == Script::OtherRightToLeft) {
        out.bidi = BidiClass::Right;
    } else {
        out.bidi = BidiClass::Left;
    }
    return out;
}

// Split joins a separator only when digits touch it on both sides. In a right-to-left line the
// colon of "12:30" would otherwise get level 1 between two level 2 runs, and the time would read
// 30:12.
bool IsNumberSeparator(char32_t cp) {
    return cp == '.' || cp == ',' || cp == ':' || cp == '/' || cp == 0x066B || cp == 0x066C || cp == 0x060C;
}

bool IsNumberTerminator(char32_t cp) {
    return cp == '%' || cp == '$' || cp == '#' || cp == '+' || cp == '-' || cp == 0x00B0 || cp == 0x20AC ||
           cp == 0x00A3 || cp == 0x066A || cp == 0x2212;
}

// Hangul syllables (U+AC00 onwards) lie outside these ranges, so they do not count as breakable
// here.
bool IsCjkBreakable(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) ||  // CJK radicals, kana, punctuation, unified ideographs
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // compatibility ideographs
           (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width forms
           (cp >= 0x20000 && cp <= 0x3FFFF);  // ideograph extensions
}

bool IsNoBreakBefore(char32_t cp) {
    static constexpr char32_t kList[] = {
        '!',    ')',    ',',    '.',    ':',    ';',    '?',    ']',    '}',    0x00BB, 0x3001, 0x3002,
        0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063,
        0x3083, 0x3085, 0x3087, 0x308E, 0x309D, 0x309E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
        0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0x3005, 0xFF01,
        0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0x2026, 0x061F, 0x0964, 0x0965};
    // A linear search, so the list needs no sorting.
    return std::find(std::begin(kList), std::end(kList), cp) != std::end(kList);
}

bool IsNoBreakAfter(char32_t cp) {
    static constexpr char32_t kList[] = {'(',    '[',    '{',    0x00AB, 0x3008, 0x300A, 0x300C,
                                         0x300E, 0x3010, 0x3014, 0xFF08, 0xFF3B, 0xFF5B};
    return std::find(std::begin(kList), std::end(kList), cp) != std::end(kList);
}

// Includes the ideographic space and the zero-width space; the no-break space U+00A0 is left out.
bool IsBreakSpace(char32_t cp) {
    return cp == ' ' || cp == 0x3000 || cp == 0x200B;
}

}  // namespace tg::textdetail

namespace tg::textdetail {

FontGroup CjkGroupOf(std::u32string_view text) {
    bool kana = false;
    for (char32_t cp : text) {
        const Script s = Classify(cp).script;
        // Hangul decides at once, even after kana, whereas kana is only remembered because Hangul
        // may still follow.
        if (s == Script::Hangul) return FontGroup::Korean;
        if (s == Script::Hiragana || s == Script::Katakana) kana = true;
    }
    return kana ? FontGroup::Japanese : FontGroup::ChineseSimplified;
}

FontGroup GroupForScript(Script script, FontGroup cjkGroup) {
    switch (script) {
        case Script::Arabic:
            return FontGroup::Arabic;
        case Script::Devanagari:
            return FontGroup::Devanagari;
        case Script::Han:
        case Script::Hiragana:
        case Script::Katakana:
        case Script::Hangul:
            return cjkGroup;
        // Greek, Cyrillic, Common and both Other scripts start from the Latin group; Split moves a
        // character on when its coverage check says the font lacks it.
        default:
            return FontGroup::Latin;
    }
}

}  // namespace tg::textdetail
