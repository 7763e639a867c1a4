#include "Settings.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "XdgDirs.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using SettingValue = std::variant<bool, int, double, std::string>;  // Settings::Value

// Link: a string that must pass Settings::IsWebLink (it is handed to the OS link opener).
// Host: a string that must pass Settings::IsServerHost (it is handed to the network library).
enum class Kind { String, Int, Bool, Double, Link, Host };

struct Row {
    std::string_view key;
    Kind kind;
    SettingValue value;
    double min = -std::numeric_limits<double>::infinity();  // Int and Double only
    double max = std::numeric_limits<double>::infinity();
};

// Every setting, with its compiled-in default. Later modules add their keys here, one row each.
const std::vector<Row>& Table() {
    static const std::vector<Row> rows = {
        // Room server of the online mode; the game runs a local one by default.
        {"server.host", Kind::Host, std::string("127.0.0.1")},
        {"server.port", Kind::Int, 47820, 1, 65535},
        // Ad service.
        {"ads.testMode", Kind::Bool, true},
        {"ads.failLoads", Kind::Bool, false},
        {"ads.loadDelay", Kind::Double, 0.5, 0.0, 60.0},  // seconds a load takes
        {"ads.interstitialId", Kind::String, std::string("tacogol-interstitial-production")},
        {"ads.bannerId", Kind::String, std::string("tacogol-banner-production")},
        {"ads.bannerKeyword", Kind::String, std::string("football")},
        // Pages the menus open in the browser.
        {"links.privacy", Kind::Link, std::string("https://tacogol.example/privacy")},
        {"links.web", Kind::Link, std::string("https://tacogol.example/")},
        {"links.facebook", Kind::Link, std::string("https://tacogol.example/facebook")},
        {"links.instagram", Kind::Link, std::string("https://tacogol.example/instagram")},
        {"links.twitter", Kind::Link, std::string("https://tacogol.example/twitter")},
        {"links.youtube", Kind::Link, std::string("https://tacogol.example/youtube")},
        {"links.tiktok", Kind::Link, std::string("https://tacogol.example/tiktok")},
        {"links.steam", Kind::Link, std::string("https://tacogol.example/steam")},
        {"links.appStore", Kind::Link, std::string("https://tacogol.example/store")},
    };
    return rows;
}

// A settings file larger than this is not a settings file.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

std::optional<size_t> FindRow(std::string_view key) {
    const std::vector<Row>& rows = Table();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].key == key) return i;
    }
    return std::nullopt;
}

// True when some key lies under `prefix.`.
bool IsGroup(std::string_view prefix) {
    for (const Row& row : Table()) {
        if (row.key.size() > prefix.size() && row.key.substr(0, prefix.size()) == prefix &&
            row.key[prefix.size()] == '.') {
            return true;
        }
    }
    return false;
}

// A key from the file as it may appear in a log line: one line, bounded length.
std::string LogKey(std::string_view key) {
    constexpr size_t kMax = 80;
    std::string out;
    for (char c : key.substr(0, kMax)) out.push_back((unsigned char)c < 0x20 || c == 0x7f ? '?' : c);
    if (key.size() > kMax) out += "...";
    return out;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::String:
            return "a string";
        case Kind::Int:
            return "an integer";
        case Kind::Bool:
            return "true or false";
        case Kind::Double:
            return "a number";
        case Kind::Link:
            return "an http(s) link";
        case Kind::Host:
            return "a host name or an IPv4 address";
    }
    return "?";
}

// The JSON parser gives up on the whole file at a number too large for a double (1e400). Such a number
// only costs its own key: before parsing, each one is replaced by a string that no setting accepts
// (kOutOfRangeJson as written into the text, kOutOfRangeValue as the parser then reads it).
constexpr std::string_view kOutOfRangeJson = R"("\u0000number out of range")";
constexpr std::string_view kOutOfRangeValue("\0number out of range", 20);

// True when the number token `text` (JSON syntax) is beyond the range of a double.
bool Overflows(const std::string& text) {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);  // '.' whatever the user's locale
    const double v = c != nullptr ? ::strtod_l(text.c_str(), nullptr, c) : std::strtod(text.c_str(), nullptr);
    return std::isinf(v);
}

// `text` with every number that overflows a double replaced by kOutOfRangeJson. Strings and comments are
// copied as they are; anything that is not JSON is left for the parser to refuse.
std::string MarkHugeNumbers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    auto copyUntil = [&](size_t end) {
        end = std::min(end, text.size());
        out.append(text.substr(i, end - i));
        i = end;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            size_t j = i + 1;
            while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
            copyUntil(j + 1);
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            copyUntil(text.find('\n', i));
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            copyUntil(end == std::string_view::npos ? end : end + 2);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t j = i + 1;
            while (j < text.size() &&
                   std::string_view("0123456789+-.eE").find(text[j]) != std::string_view::npos)
                ++j;
            const std::string number(text.substr(i, j - i));
            if (Overflows(number)) {
                out += kOutOfRangeJson;
                i = j;
            } else {
                copyUntil(j);
            }
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

// Reads one value of the file into `out` if it suits its row; otherwise says why not.
std::optional<std::string> Convert(const Row& row, const Json& value, SettingValue& out) {
    if (value.is_string() && value.get_ref<const std::string&>() == kOutOfRangeValue)
        return std::string("is out of range");
    switch (row.kind) {
        case Kind::String:
            if (!value.is_string()) break;
            out = value.get<std::string>();
            return std::nullopt;
        case Kind::Link:
            if (!value.is_string() || !Settings::IsWebLink(value.get_ref<const std::string&>())) break;
            out = value.get<std::string>();
            return std::nullopt;
        case Kind::Host:
            if (!value.is_string() || !Settings::IsServerHost(value.get_ref<const std::string&>())) break;
            out = value.get<std::string>();
            return std::nullopt;
        case Kind::Bool:
            if (!value.is_boolean()) break;
            out = value.get<bool>();
            return std::nullopt;
        case Kind::Int: {
            if (!value.is_number_integer()) break;
            // Through double so that huge unsigned values compare as huge instead of wrapping; every
            // value that can pass the checks is exact as a double.
            double v = value.is_number_unsigned() ? double(value.get<unsigned long long>())
                                                  : double(value.get<long long>());
            if (v < row.min || v > row.max || v < double(std::numeric_limits<int>::min()) ||
                v > double(std::numeric_limits<int>::max())) {
                return std::string("is out of range");
            }
            out = int(v);
            return std::nullopt;
        }
        case Kind::Double: {
            if (!value.is_number()) break;
            double v = value.get<double>();
            if (!std::isfinite(v) || v < row.min || v > row.max) return std::string("is out of range");
            out = v;
            return std::nullopt;
        }
    }
    return std::string("should be ") + KindName(row.kind);
}

// Applies the members of `object` (under the dotted `prefix`) to `values`, one line per problem.
void Apply(const Json& object, const std::string& prefix, std::vector<SettingValue>& values,
           const std::string& where, const LogFn& log) {
    for (const auto& [name, value] : object.items()) {
        std::string key = prefix.empty() ? name : prefix + "." + name;
        if (std::optional<size_t> index = FindRow(key)) {
            const Row& row = Table()[*index];
            if (std::optional<std::string> why = Convert(row, value, values[*index])) {
                EmitLog(log,
                        "settings: " + where + ": \"" + LogKey(key) + "\" " + *why + "; keeping the default");
            }
        } else if (value.is_object() && IsGroup(key)) {
            Apply(value, key, values, where, log);
        } else {
            EmitLog(log, "settings: " + where + ": unknown key \"" + LogKey(key) + "\" ignored");
        }
    }
}

// Bugs in callers (unknown key, wrong type) are reported once per key for the whole run.
void ReportMisuse(const LogFn& log, std::string_view key, std::string_view wanted) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    {
        std::lock_guard lock(mutex);
        if (!reported.insert(std::string(key)).second) return;
    }
    EmitLog(log, "settings: no " + std::string(wanted) + " setting named \"" + LogKey(key) + "\"");
}

}  // namespace

Settings::Settings() {
    values_.reserve(Table().size());
    for (const Row& row : Table()) values_.push_back(row.value);
}

Settings Settings::FromFile(const fs::path& file, LogFn log) {
    Settings settings;
    settings.log_ = std::move(log);
    settings.LoadFile(file);
    return settings;
}

Settings Settings::FromDefaultFile(LogFn log) {
    fs::path file = DefaultPath();
    Settings settings;
    settings.log_ = std::move(log);
    if (!file.empty()) settings.LoadFile(file);
    return settings;
}

fs::path Settings::DefaultPath() {
    fs::path base = XdgConfigHome();
    if (base.empty()) return {};
    return base / "tacogol" / "settings.json";
}

const Settings& Settings::Defaults() {
    static const Settings defaults;
    return defaults;
}

void Settings::LoadFile(const fs::path& file) {
    const std::string where = file.string();
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return;
    if (ec) {
        EmitLog(log_, "settings: cannot read " + where + " (" + ec.message() + "); using the defaults");
        return;
    }
    if (!fs::is_regular_file(status)) {
        EmitLog(log_, "settings: " + where + " is not a file; using the defaults");
        return;
    }
    std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > kMaxFileBytes) {
        EmitLog(log_, "settings: " + where + " is too large; using the defaults");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        int err = errno;
        EmitLog(log_, "settings: cannot read " + where + " (" +
                          std::error_code(err, std::generic_category()).message() + "); using the defaults");
        return;
    }

    Json root;
    try {
        root = Json::parse(MarkHugeNumbers(text.str()), nullptr, /*allow_exceptions=*/true,
                           /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // The parser's own message quotes the text around the error, which may hold values.
        EmitLog(log_, "settings: " + where + " is not valid JSON (near byte " + std::to_string(e.byte) +
                          "); using the defaults");
        return;
    } catch (const std::exception&) {
        EmitLog(log_, "settings: " + where + " could not be read as JSON; using the defaults");
        return;
    }
    if (!root.is_object()) {
        EmitLog(log_, "settings: " + where + " does not hold a JSON object; using the defaults");
        return;
    }
    Apply(root, "", values_, where, log_);
}

bool Settings::IsWebLink(std::string_view url) {
    constexpr size_t kMaxLength = 2048;
    if (url.empty() || url.size() > kMaxLength) return false;
    size_t sep = url.find("://");
    if (sep == std::string_view::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, sep)) scheme.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    if (scheme != "http" && scheme != "https") return false;
    std::string_view rest = url.substr(sep + 3);
    size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    if (host.empty() || host.front() == '.' || host.front() == ':' || host.front() == '@') return false;
    // Printable ASCII only, without the characters that quote, escape or split arguments.
    for (char c : url) {
        if (c <= 0x20 || c >= 0x7f) return false;
        if (std::string_view("\"'<>\\^`{|};$").find(c) != std::string_view::npos) return false;
    }
    return true;
}

bool Settings::IsServerHost(std::string_view host) {
    constexpr size_t kMaxHost = 253;  // the longest DNS name
    auto nameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.' || c == '_';
    };
    return !host.empty() && host.size() <= kMaxHost && std::all_of(host.begin(), host.end(), nameChar);
}

template <class T>
const T* Settings::Lookup(std::string_view key, std::string_view wanted) const {
    std::optional<size_t> index = FindRow(key);
    const T* value = index && *index < values_.size() ? std::get_if<T>(&values_[*index]) : nullptr;
    if (value == nullptr) ReportMisuse(log_, key, wanted);
    return value;
}

std::string Settings::GetString(std::string_view key) const {
    const std::string* v = Lookup<std::string>(key, "string");
    return v ? *v : std::string();
}

int Settings::GetInt(std::string_view key) const {
    const int* v = Lookup<int>(key, "integer");
    return v ? *v : 0;
}

bool Settings::GetBool(std::string_view key) const {
    const bool* v = Lookup<bool>(key, "true/false");
    return v ? *v : false;
}

double Settings::GetDouble(std::string_view key) const {
    const double* v = Lookup<double>(key, "number");
    return v ? *v : 0.0;
}

bool Settings::SetServer(std::string host, int port) {
    const std::optional<size_t> hostRow = FindRow("server.host");
    const std::optional<size_t> portRow = FindRow("server.port");
    if (!hostRow || !portRow || !IsServerHost(host)) return false;
    if (port < Table()[*portRow].min || port > Table()[*portRow].max) return false;
    values_[*hostRow] = std::move(host);
    values_[*portRow] = port;
    return true;
}

}  // namespace tg
