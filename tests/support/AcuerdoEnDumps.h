// What two clients of one online match must agree on, read from their automation dumps: every pair of
// dumps taken after the same number of handled remote calls (the same prefix of the server's order)
// shows the same side to move, the same scores, the same placement flags of the match and of each
// side's report, and, when the table is at rest, every body at the same spot. The sides' own placed
// flags differ between clients by design and are not compared.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tg::test {

inline uint64_t LlamadasAtendidas(const nlohmann::json& dump) {
    return dump["network"].value("handledCalls", uint64_t(0));
}

// The football's and every ball's spot in a dump, sorted, when every one of them is at rest (empty
// while anything moves: the passive client shows a shot a moment behind the striker).
inline std::vector<std::array<double, 2>> CuerposQuietos(const nlohmann::json& dump) {
    std::vector<std::array<double, 2>> out;
    for (const nlohmann::json& o : dump["objects"]) {
        if (!o["active"].get<bool>() || (o["tag"] != "Bola" && o["tag"] != "BolaFutbol")) continue;
        if (o.contains("body"))
            for (double v : o["body"]["velocity"])
                if (std::abs(v) > 1e-3) return {};
        out.push_back({o["position"][0].get<double>(), o["position"][2].get<double>()});
    }
    std::sort(out.begin(), out.end());
    return out;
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
            // The table at rest is the same on both: the rest spots of the striker's bodies (a ball being
            // put down is where its owner's finger is, so placement is left out).
            const auto p = CuerposQuietos(x), q = CuerposQuietos(y);
            if (m["started"].get<bool>() && n["started"].get<bool>() && !p.empty() && !q.empty()) {
                EXPECT_EQ(p.size(), q.size());
                for (size_t i = 0; i < std::min(p.size(), q.size()); ++i)
                    EXPECT_LT(std::hypot(p[i][0] - q[i][0], p[i][1] - q[i][1]), 0.01)
                        << "body at " << p[i][0] << ", " << p[i][1] << " and " << q[i][0] << ", " << q[i][1];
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
