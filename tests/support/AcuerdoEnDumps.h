// What two clients of one online match must agree on, read from their automation dumps: every pair of
// dumps taken after the same number of handled remote calls (the same prefix of the server's order)
// shows the same side to move, the same scores, the same placement flags of the match and of each
// side's report. The sides' own placed flags differ between clients by design and are not compared.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tg::test {

inline uint64_t LlamadasAtendidas(const nlohmann::json& dump) {
    return dump["network"].value("handledCalls", uint64_t(0));
}

// The pairs compared; fails the test on any disagreement.
inline size_t ExpectAcuerdoEnDumps(const std::vector<nlohmann::json>& a,
                                   const std::vector<nlohmann::json>& b) {
    size_t pares = 0;
    for (const nlohmann::json& x : a) {
        if (!x.contains("match")) continue;
        for (const nlohmann::json& y : b) {
            if (!y.contains("match") || LlamadasAtendidas(y) != LlamadasAtendidas(x)) continue;
            ++pares;
            SCOPED_TRACE("after " + std::to_string(LlamadasAtendidas(x)) + " calls, at " + x["time"].dump() +
                         " s and " + y["time"].dump() + " s");
            const nlohmann::json &m = x["match"], &n = y["match"];
            EXPECT_EQ(m["active"], n["active"]) << "playerActivo";
            EXPECT_EQ(m["started"], n["started"]) << "BolasPosicionadas";
            EXPECT_EQ(m["finished"], n["finished"]);
            EXPECT_EQ(m["online"]["player1BolasPos"], n["online"]["player1BolasPos"]);
            EXPECT_EQ(m["online"]["player2BolasPos"], n["online"]["player2BolasPos"]);
            for (size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(m["sides"][i]["score"], n["sides"][i]["score"]) << "side " << i + 1;
            }
            break;
        }
    }
    return pares;
}

// The winning side (1 or 2) of a finished match in a dump, 0 when it is not over.
inline int GanadorEnDump(const nlohmann::json& dump) {
    if (!dump.contains("match") || !dump["match"]["finished"].get<bool>()) return 0;
    const nlohmann::json& m = dump["match"];
    const int meta = m["goalsToWin"];
    for (int i = 0; i < 2; ++i)
        if (m["sides"][size_t(i)]["score"].get<int>() >= meta) return i + 1;
    return 0;
}

inline std::vector<std::string> Lineas(const std::string& texto) {
    std::vector<std::string> out;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}
inline size_t Cuantas(const std::vector<std::string>& lineas, const std::string& texto) {
    size_t n = 0;
    for (const std::string& l : lineas) n += l.find(texto) != std::string::npos;
    return n;
}

}  // namespace tg::test
