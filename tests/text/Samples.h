// One UI line in each language the game speaks, with what the shaper should decide for it.
#pragma once

#include <string_view>

#include "text/Script.h"

namespace tg::test {

// One row serves both the detection tests and the rendering tests. The language also becomes the
// test name, so it must be unique and hold only letters, digits or underscores.
struct LanguageSample {
    const char* language;
    std::string_view text;
    Script script;
    TextDirection direction;
    FontGroup font;
};

inline constexpr TextDirection kLtr = TextDirection::LeftToRight;
inline constexpr TextDirection kRtl = TextDirection::RightToLeft;

// The font group does not follow from the script alone. Russian is Cyrillic but drawn from the
// Latin group, and Persian shares script and font with Arabic. The Japanese line counts as Han
// because its four Han characters outnumber its katakana and its hiragana, yet the kana must still
// lead to the Japanese font; the Chinese line has Han only.
inline constexpr LanguageSample kLanguageSamples[] = {
    {"Spanish", "¡Gol! Partido terminado, 2-1", Script::Latin, kLtr, FontGroup::Latin},
    {"English", "Goal! Match over, 2-1", Script::Latin, kLtr, FontGroup::Latin},
    {"Portuguese", "Golaço! Próxima partida", Script::Latin, kLtr, FontGroup::Latin},
    {"French", "But ! Coup franc à réessayer", Script::Latin, kLtr, FontGroup::Latin},
    {"German", "Tor! Spiel läuft – Größe", Script::Latin, kLtr, FontGroup::Latin},
    {"Italian", "Gol! Più partite", Script::Latin, kLtr, FontGroup::Latin},
    {"Russian", "Гол! Матч окончен", Script::Cyrillic, kLtr, FontGroup::Latin},
    {"Turkish", "Gol! Maç bitti, İyi oyun", Script::Latin, kLtr, FontGroup::Latin},
    {"Arabic", "هدف! انتهت المباراة 2-1", Script::Arabic, kRtl, FontGroup::Arabic},
    {"Persian", "گل! بازی تمام شد ۲-۱", Script::Arabic, kRtl, FontGroup::Arabic},
    {"Hindi", "गोल! प्रतियोगिता समाप्त", Script::Devanagari, kLtr, FontGroup::Devanagari},
    {"Indonesian", "Gol! Pertandingan selesai", Script::Latin, kLtr, FontGroup::Latin},
    {"Chinese", "进球！比赛结束", Script::Han, kLtr, FontGroup::ChineseSimplified},
    {"Japanese", "ゴール！試合終了です", Script::Han, kLtr, FontGroup::Japanese},
    {"Korean", "골! 경기 종료", Script::Hangul, kLtr, FontGroup::Korean},
    {"Polish", "Gol! Mecz zakończony, żółta kartka", Script::Latin, kLtr, FontGroup::Latin},
};

}  // namespace tg::test
