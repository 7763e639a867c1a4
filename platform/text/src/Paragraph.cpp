#include "Paragraph.h"

#include <algorithm>

#include "CharClass.h"

namespace tg::textdetail {

namespace {

enum class Dir : uint8_t { L, R };

// The closing partner of an opening bracket, or 0.
char32_t ClosingBracket(char32_t cp) {
    switch (cp) {
        case '(':
            return ')';
        case '[':
            return ']';
        case '{':
            return '}';
        case 0x00AB:
            return 0x00BB;  // « »
        case 0x2039:
            return 0x203A;  // ‹ ›
        default:
            return 0;
    }
}

FontGroup FallbackOrder(size_t i, FontGroup primary, FontGroup cjk) {
    const FontGroup order[] = {primary, FontGroup::Latin, FontGroup::Arabic, FontGroup::Devanagari, cjk};
    return order[i];
}

}  // namespace

TextDirection Paragraph::BaseDirection(std::u32string_view text) {
    for (char32_t cp : text) {
        const BidiClass b = Classify(cp).bidi;
        if (b == BidiClass::Left) return TextDirection::LeftToRight;
        if (b == BidiClass::Right) return TextDirection::RightToLeft;
    }
    return TextDirection::LeftToRight;
}

std::vector<LogicalRun> Paragraph::Split(std::u32string_view line, TextDirection base, FontGroup cjkGroup,
                                         FontGroup primaryGroup, const CoverageFn& covers) {
    const size_t n = line.size();
    std::vector<LogicalRun> runs;
    if (n == 0) return runs;

    std::vector<CharClass> cls(n);
    for (size_t i = 0; i < n; ++i) cls[i] = Classify(line[i]);

    // Numbers absorb one separator between two digits and any terminators touching them.
    for (size_t i = 1; i + 1 < n; ++i) {
        if (cls[i].bidi == BidiClass::Neutral && IsNumberSeparator(line[i]) &&
            cls[i - 1].bidi == BidiClass::Number && cls[i + 1].bidi == BidiClass::Number) {
            cls[i].bidi = BidiClass::Number;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (cls[i].bidi != BidiClass::Number) continue;
        for (size_t j = i; j > 0 && cls[j - 1].bidi == BidiClass::Neutral && IsNumberTerminator(line[j - 1]);
             --j)
            cls[j - 1].bidi = BidiClass::Number;
        for (size_t j = i + 1; j < n && cls[j].bidi == BidiClass::Neutral && IsNumberTerminator(line[j]); ++j)
            cls[j].bidi = BidiClass::Number;
    }

    const int baseLevel = base == TextDirection::RightToLeft ? 1 : 0;
    const int leftLevel = baseLevel == 0 ? 0 : 2;
    const Dir baseDir = baseLevel == 0 ? Dir::L : Dir::R;
    std::vector<int> level(n, -1);
    std::vector<Dir> dir(n, baseDir);  // direction each resolved character shows to its neutral neighbours

    // Strong characters and numbers.
    Dir lastStrong = baseDir;
    for (size_t i = 0; i < n; ++i) {
        switch (cls[i].bidi) {
            case BidiClass::Left:
                level[i] = leftLevel, dir[i] = Dir::L, lastStrong = Dir::L;
                break;
            case BidiClass::Right:
                level[i] = 1, dir[i] = Dir::R, lastStrong = Dir::R;
                break;
            case BidiClass::Number:
                if (baseLevel == 1 || lastStrong == Dir::R) {
                    level[i] = 2, dir[i] = Dir::R;  // numbers act as right-to-left for their neighbours
                } else {
                    level[i] = 0, dir[i] = Dir::L;
                }
                break;
            case BidiClass::Attach:
                if (i > 0 && level[i - 1] >= 0) level[i] = level[i - 1], dir[i] = dir[i - 1];
                break;
            case BidiClass::Neutral:
                break;
        }
    }
    // Bracket pairs take one direction together: the base direction if their content has it, else the
    // opposite one when both the content and the text before the pair have it. "Jugador: محمد (3)" keeps
    // "(3)" whole beside the name.
    {
        std::vector<std::pair<size_t, char32_t>> open;  // index, expected closing bracket
        for (size_t i = 0; i < n; ++i) {
            if (level[i] >= 0) continue;
            if (const char32_t closing = ClosingBracket(line[i]); closing != 0) {
                if (open.size() < 63) open.emplace_back(i, closing);
                continue;
            }
            auto match =
                std::find_if(open.rbegin(), open.rend(), [&](const auto& o) { return o.second == line[i]; });
            if (match == open.rend()) continue;
            const size_t o = match->first;
            open.erase(std::prev(match.base()), open.end());
            bool hasBase = false, hasOpposite = false;
            for (size_t k = o + 1; k < i; ++k) {
                if (level[k] < 0) continue;
                (dir[k] == baseDir ? hasBase : hasOpposite) = true;
            }
            if (!hasBase && !hasOpposite) continue;
            Dir d = baseDir;
            if (!hasBase) {
                Dir before = baseDir;
                for (size_t k = o; k > 0; --k) {
                    if (level[k - 1] >= 0) {
                        before = dir[k - 1];
                        break;
                    }
                }
                if (before != baseDir) d = before;
            }
            for (size_t k : {o, i}) level[k] = d == Dir::L ? leftLevel : 1, dir[k] = d;
        }
    }
    // Neutrals (and marks on neutrals): the surrounding direction if both sides agree, else the base.
    for (size_t i = 0; i < n;) {
        if (level[i] >= 0) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && level[j] < 0) ++j;
        const Dir before = i == 0 ? baseDir : dir[i - 1];
        const Dir after = j == n ? baseDir : dir[j];
        const Dir d = before == after ? before : baseDir;
        for (size_t k = i; k < j; ++k) level[k] = d == Dir::L ? leftLevel : 1, dir[k] = d;
        i = j;
    }

    // Font groups: characters with a script choose, the others follow their neighbour at the same level.
    std::vector<FontGroup> group(n, primaryGroup);
    std::vector<bool> hasScript(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (cls[i].script != Script::Common && cls[i].bidi != BidiClass::Attach) {
            group[i] = GroupForScript(cls[i].script, cjkGroup);
            hasScript[i] = true;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (hasScript[i]) continue;
        if (i > 0 && (level[i - 1] == level[i] || cls[i].bidi == BidiClass::Attach)) {
            group[i] = group[i - 1];
            continue;
        }
        size_t j = i + 1;
        while (j < n && level[j] == level[i] && !hasScript[j]) ++j;
        if (j < n && level[j] == level[i]) {
            group[i] = group[j];
        } else if (i > 0) {
            group[i] = group[i - 1];
        }
    }
    // A character its group's font lacks moves to the first font that has it (marks follow their base).
    if (covers) {
        for (size_t i = 0; i < n; ++i) {
            if (cls[i].bidi == BidiClass::Attach && i > 0) {
                group[i] = group[i - 1];
                continue;
            }
            if (covers(group[i], line[i])) continue;
            for (size_t k = 0; k < 5; ++k) {
                const FontGroup g = FallbackOrder(k, primaryGroup, cjkGroup);
                if (g != group[i] && covers(g, line[i])) {
                    group[i] = g;
                    break;
                }
            }
        }
    }

    // Cut into runs: a new run where the level or group changes, or where a second strong script of a
    // non-CJK group starts (HarfBuzz shapes one script per call).
    auto isCjk = [](FontGroup g) {
        return g == FontGroup::ChineseSimplified || g == FontGroup::Japanese || g == FontGroup::Korean;
    };
    LogicalRun current;
    current.begin = 0;
    current.level = level[0];
    current.group = group[0];
    for (size_t i = 0; i < n; ++i) {
        const bool strong = hasScript[i];
        bool cut = i > 0 && (level[i] != current.level || group[i] != current.group);
        if (!cut && i > 0 && strong && current.hbScript != 0 && cls[i].hbScript != current.hbScript &&
            !isCjk(group[i])) {
            cut = true;
        }
        if (cut) {
            current.end = i;
            runs.push_back(current);
            current = LogicalRun{};
            current.begin = i;
            current.level = level[i];
            current.group = group[i];
        }
        if (strong && current.hbScript == 0) {
            current.script = cls[i].script;
            current.hbScript = cls[i].hbScript;
        }
    }
    current.end = n;
    runs.push_back(current);
    return runs;
}

void Paragraph::ReorderVisual(std::vector<LogicalRun>& runs) {
    if (runs.empty()) return;
    int highest = 0;
    int lowestOdd = 1000;
    for (const LogicalRun& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, r.level);
    }
    // From the highest level down to the lowest odd one, reverse every stretch at that level or above.
    // A line with no odd level needs nothing: its runs are already in order.
    for (int lv = highest; lv >= lowestOdd; --lv) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < lv) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= lv) ++j;
            std::reverse(runs.begin() + long(i), runs.begin() + long(j));
            i = j;
        }
    }
}

}  // namespace tg::textdetail
