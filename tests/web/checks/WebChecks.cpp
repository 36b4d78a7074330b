// Checks of the web build's own implementations, run inside the browser by tests/web: the
// toolchain shims, the cipher through WebCrypto, libbson, fetch and the IndexedDB outbox.
// Each check reports what it saw; the browser test compares that with the desktop build's
// answers (the desktop tools run beside it) and with the desktop tests' known answers.
#include <emscripten.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/browser/BrowserServices.h"
#include "engine/core/Resources.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "sdk/haptics/web/BrowserHaptics.h"
#include "sdk/remoteconfig/HttpGet.h"
#include "sdk/remoteconfig/RemoteConfigError.h"
#include "src/saves/BsonCodec.h"
#include "src/saves/EncryptionHelper.h"
#include "src/saves/SaveEncryptionSettings.h"
#include "src/saves/SavePacker.h"
#include "tests/src/saves/CipherVectors.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace Vorn::Saves;

// Runs a series of checks inside the browser and leaves their results for the page as one JSON
// object in self.mobrushChecks. main hands RunChecks to the browser services; it takes the
// server's address and the phase from the page's own URL, runs the checks in turn and turns an
// exception into a failed entry, so the later checks still run. A check returns its details as
// JSON, or Expect throws a Failure saying what was seen. The outbox needs two page loads: one
// writes records, and a later one with phase=read finds them again. Binary data is compared and
// reported as hex.
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Reads pairs of digits from the front, so "0aff" gives the bytes 10 and 255. An odd last digit is
// dropped.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

std::string HexKey(const CipherKey& key) { return Hex({reinterpret_cast<const char*>(key.data()), key.size()}); }

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Being a std::exception, it ends up in RunChecks' handler, and its message becomes the check's
// error text.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Expect(bool condition, const std::string& what) {
    if (!condition) throw Failure(what);
}

// --- the toolchain's <charconv> shim --------------------------------------------------------

Json CharconvCheck() {
    struct Parse {
        const char* text;
        double value;
        std::size_t used;  // 0: refused
    };
    // Parsing stops at the first character that doesn't fit, and `used` says where. "0x10" is read
    // as 0 with one character used, since no hex prefix is known, and "1e" gives 1 because an
    // exponent needs digits. A leading plus or blank is refused, and so is 1e400, which is beyond
    // a double's range.
    const Parse parses[] = {
        {"0.5", 0.5, 3}, {"-12.25e2", -1225.0, 8}, {"1e400", 0, 0}, {"+1", 0, 0}, {" 1", 0, 0},
        {"3.5abc", 3.5, 3}, {"0x10", 0.0, 1}, {".5", 0.5, 2}, {"5.", 5.0, 2}, {"e5", 0, 0}, {"1e", 1.0, 1},
        {"inf", INFINITY, 3}, {"-Infinity", -INFINITY, 9}, {"nan", NAN, 3},
    };
    for (const Parse& p : parses) {
        // No case parses to -7, so a refused text that still wrote to the output would show.
        double value = -7.0;
        const char* end = p.text + std::char_traits<char>::length(p.text);
        const auto [ptr, ec] = std::from_chars(p.text, end, value);
        const std::string label = std::string("from_chars(\"") + p.text + "\")";
        if (p.used == 0) {
            Expect(ec != std::errc(), label + " was accepted");
            Expect(value == -7.0, label + " changed the value on failure");
            continue;
        }
        Expect(ec == std::errc(), label + " was refused");
        Expect(static_cast<std::size_t>(ptr - p.text) == p.used, label + " used " + std::to_string(ptr - p.text) + " characters");
        // NaN is unequal even to itself, so it needs a test of its own.
        Expect(std::isnan(p.value) ? std::isnan(value) : value == p.value, label + " gave " + std::to_string(value));
    }
    struct Print {
        double value;
        const char* text;
    };
    // The expected text is the shortest that reads back as the same double, in fixed or scientific
    // form, whichever is shorter: 123456 stays as it is, while 1e20 becomes "1e+20".
    const Print prints[] = {
        {0.5, "0.5"}, {0.1, "0.1"}, {1e20, "1e+20"}, {123456.0, "123456"}, {1e-7, "1e-07"}, {-2.5, "-2.5"},
        {0.0, "0"}, {1.0 / 3.0, "0.3333333333333333"}, {100.0, "100"}, {1e22, "1e+22"}, {5e-324, "5e-324"},
    };
    for (const Print& p : prints) {
        char buffer[64];
        const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, p.value);
        Expect(ec == std::errc() && std::string(buffer, ptr) == p.text,
               "to_chars(" + std::to_string(p.value) + ") gave " + std::string(buffer, ptr) + ", not " + p.text);
    }
    // Floats print their own shortest text, not the double's.
    char buffer[32];
    // Widened to a double first, 0.1f would print as 0.10000000149011612.
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, 0.1f);
    Expect(ec == std::errc() && std::string(buffer, ptr) == "0.1", "to_chars(0.1f) gave " + std::string(buffer, ptr));
    // "0.125" needs five characters and gets room for two, which has to be reported and not cut
    // short.
    Expect(std::to_chars(buffer, buffer + 2, 0.125).ec == std::errc::value_too_large, "to_chars into a short buffer");
    // The 2 stands for the float and the short buffer, which are in neither table: 14 + 11 + 2 =
    // 27.
    return {{"cases", std::size(parses) + std::size(prints) + 2}};
}

// --- the cipher through WebCrypto ---------------------------------------------------------

Json CipherCheck() {
    // The derivation is tried with a plain password and salt before the shipped settings are used,
    // so a failure tells whether the derivation or the settings differ.
    const std::string passwordKey = HexKey(EncryptionHelper::GenerateKey(Bytes("password"), Bytes("saltsalt"), 16));
    Expect(passwordKey == CipherVectors::kPasswordKeyHex, "PBKDF2 of password/saltsalt gave " + passwordKey);
    const SaveEncryptionSettings shipped = SaveEncryptionSettings::Load();
    const CipherKey key = EncryptionHelper::GenerateKey(shipped.keyData, shipped.salt, 16);
    Expect(HexKey(key) == CipherVectors::kShippedKeyHex, "the shipped settings gave the key " + HexKey(key));

    // The file OpenSSL enciphered reads back as its document.
    const auto document = SavePacker().Unpack(FromHex(CipherVectors::kOpensslFileHex));
    Expect(document && *document == Json::parse(CipherVectors::kOpensslFileJson), "the OpenSSL file read as " + (document ? document->dump() : "nothing"));

    // Encryption with the vector OpenSSL used gives OpenSSL's bytes, padding included.
    const std::string file = FromHex(CipherVectors::kOpensslFileHex);
    const std::string bson = EncryptionHelper::Decryptor(key, file, 128).ReadToEnd();
    // The file is a 16-byte vector followed by the ciphertext. The vector is passed in from the
    // file's front, and the result is compared with the rest. Pack() could not be used for this,
    // because it takes a new vector each time and its bytes never repeat.
    const std::string again = Eng::Browser::Call(Eng::Browser::Service::AesCbcEncrypt, "{}",
                                                 {{reinterpret_cast<const char*>(key.data()), key.size()}, file.substr(0, 16), bson})
                                  .bytes;
    Expect(again == file.substr(16), "AES-CBC of the OpenSSL file's plaintext differs from OpenSSL's ciphertext");

    // A wrong key fails as the desktop's does, by its padding.
    CipherKey wrong = key;
    // One flipped bit garbles the whole last block, and with it the padding. Key and file are
    // fixed, so the outcome is the same on every run; with random ones, about one wrong key in 256
    // would happen to leave padding that looks valid.
    wrong[0] ^= 1;
    bool refused = false;
    try {
        EncryptionHelper::Decryptor(wrong, file, 128).ReadToEnd();
    } catch (const std::runtime_error& e) {
        // rfind with position 0 tests for a prefix. A runtime_error with another message doesn't
        // count as the refusal.
        refused = std::string(e.what()).rfind("Decryption failed", 0) == 0;
    }
    Expect(refused, "a wrong key was not refused");
    // Two packs differ (a fresh vector each) and have the same length.
    const std::string first = SavePacker().Pack(*document), second = SavePacker().Pack(*document);
    // The ciphertext's length depends only on the plaintext's length, so a new vector changes the
    // bytes but not the size.
    Expect(first != second && first.size() == second.size(), "two packs of one document");
    return {{"bsonBytes", bson.size()}};
}

// --- saves made by the desktop, and for it ---------------------------------------------------

Json SaveInteropCheck(const std::string& serverUrl) {
    Sdk::HttpGetOptions options;
    const Sdk::HttpResponse desktop = Sdk::HttpGet(serverUrl + "checks-input/desktop-save.dat", options);
    Expect(desktop.status == 200, "no desktop save to read: HTTP " + std::to_string(desktop.status));
    const auto document = SavePacker().Unpack(desktop.body);
    Expect(document.has_value(), "the desktop save read as nothing");
    // libbson here writes the bytes libbson wrote there.
    const SaveEncryptionSettings shipped = SaveEncryptionSettings::Load();
    const CipherKey key = EncryptionHelper::GenerateKey(shipped.keyData, shipped.salt, 16);
    // The comparison is made on the decrypted BSON, because two encrypted files differ by their
    // vectors even when the documents are the same.
    const std::string desktopBson = EncryptionHelper::Decryptor(key, desktop.body, 128).ReadToEnd();
    const std::string webBson = BsonCodec::Encode(*document);
    Expect(webBson == desktopBson, "BSON differs: desktop " + Hex(desktopBson) + ", web " + Hex(webBson));
    // The save packed here is returned as hex, since raw cipher bytes are not valid text for JSON.
    return {{"document", *document}, {"packedHex", Hex(SavePacker().Pack(*document))}};
}

// --- fetch ----------------------------------------------------------------------------------

Json FetchCheck(const std::string& serverUrl) {
    Sdk::HttpGetOptions options;
    const Sdk::HttpResponse ok = Sdk::HttpGet(serverUrl + "checks-input/config.json?key=secret", options);
    Expect(ok.status == 200 && ok.body == R"({"entries":{"levels_order":"{}"}})", "config: " + std::to_string(ok.status) + " " + ok.body);
    // An HTTP error status is still an answer: it comes back in the response, and nothing is
    // thrown.
    const Sdk::HttpResponse missing = Sdk::HttpGet(serverUrl + "checks-input/missing", options);
    Expect(missing.status == 404, "a missing resource answered " + std::to_string(missing.status));
    const Sdk::HttpResponse moved = Sdk::HttpGet(serverUrl + "checks-input/moved", options);
    Expect(moved.status == 200 && moved.body.find("levels_order") != std::string::npos, "a redirect was not followed");

    // Makes a request that has to fail and returns the error's message for the caller to look
    // into. Only RemoteConfigError is caught, so another kind of exception, or a request that
    // succeeds, fails the whole fetch check.
    auto failure = [&](const std::string& path, Sdk::HttpGetOptions bounded) {
        try {
            Sdk::HttpGet(serverUrl + path, bounded);
        } catch (const Sdk::RemoteConfigError& e) {
            Expect(e.ErrorCode() == Sdk::RemoteConfigErrorCode::Network, path + ": not a network error");
            // Access keys in the query never reach the message.
            Expect(std::string(e.what()).find("secret") == std::string::npos, path + ": the query was logged");
            return std::string(e.what());
        }
        throw Failure(path + " did not fail");
    };
    Sdk::HttpGetOptions slow;
    // This has to be shorter than the time the slow resource takes to answer, or the request would
    // succeed.
    slow.totalTimeout = std::chrono::milliseconds(300);
    const std::string timeout = failure("checks-input/slow?key=secret", slow);
    Expect(timeout.find("timed out") != std::string::npos, "slow: " + timeout);
    Sdk::HttpGetOptions small;
    small.maxBodyBytes = 1000;
    const std::string large = failure("checks-input/large", small);
    Expect(large.find("larger than 1000 bytes") != std::string::npos, "large: " + large);
    // The flag is already set when the request starts, so no second thread is needed to raise it
    // midway.
    std::atomic<bool> abort{true};
    Sdk::HttpGetOptions aborted;
    aborted.abort = &abort;
    const std::string stopped = failure("checks-input/slow", aborted);
    Expect(stopped.find("aborted") != std::string::npos, "abort: " + stopped);
    return {{"timeout", timeout}, {"large", large}, {"aborted", stopped}};
}

// --- the analytics outbox -------------------------------------------------------------------

Json OutboxCheck(const std::string& phase) {
    Sdk::AnalyticsOutbox outbox("/checks/analytics.db");
    // A double holds whole numbers exactly only up to 2^53, so a trip through one would lose the +
    // 1 and give back 2^60.
    const std::int64_t big = (std::int64_t{1} << 60) + 1;  // beyond what a JavaScript number holds
    const std::vector<Sdk::AnalyticsParameter> parameters = {
        {"level", std::int64_t{7}}, {"big", big}, {"ratio", 0.25}, {"name", std::string("Ünïcode ✓")}};
    if (phase == "write") {
        // The database outlives the page, so records from an earlier run would upset the ids and
        // counts expected below.
        outbox.Clear();
        Expect(outbox.Count() == 0, "the outbox did not empty");
        // The time ends in 123 ms, so the comparison with timeUtc below would also notice a time
        // cut to whole seconds.
        const auto at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000123));
        const std::int64_t first = outbox.LogEvent("firebase", "LevelStarted", parameters, at);
        const std::int64_t second = outbox.SetUserProperty("appsflyer", "af_status", "Organic", at + std::chrono::seconds(1));
        const std::int64_t third = outbox.LogEvent("firebase", "FPS", {{"fps", 59.5}}, at + std::chrono::seconds(2));
        Expect(first < second && second < third, "ids do not rise");
        bool refused = false;
        try {
            outbox.LogEvent("firebase", "", {}, at);
        } catch (const std::invalid_argument&) {
            refused = true;
        }
        Expect(refused, "an event without a name was stored");
        // Three records and not four: the refused event must leave nothing behind.
        const auto events = outbox.ReadEvents();
        Expect(events.size() == 3 && events[0].id == first && events[0].name == "LevelStarted" &&
                   events[0].platform == "firebase" && events[0].kind == Sdk::RecordKind::Event &&
                   events[0].parameters == parameters && events[0].timeUtc == at,
               "the first event came back as " + (events.empty() ? std::string("nothing") : Sdk::AnalyticsEventToJsonLine(events[0])));
        // The given id is itself left out, and the limit of 1 keeps the third record back.
        const auto page = outbox.ReadEvents(first, 1);
        Expect(page.size() == 1 && page[0].id == second && page[0].platform == "appsflyer" &&
                   page[0].kind == Sdk::RecordKind::UserProperty,
               "reading after the first event, one at most, the user property");
        // Here the given id is included. The second and third records stay, and they are what the
        // read phase should find.
        outbox.RemoveUpTo(first);
        Expect(outbox.Count() == 2, "removing up to the first event left " + std::to_string(outbox.Count()));
    }
    // After a reload of the page ("read"), what was written before is still there.
    Json lines = Json::array();
    // Each event goes in as a string of JSON and not as a nested object, so the page's JSON.parse
    // can't round its 64-bit numbers.
    for (const auto& event : outbox.ReadEvents()) lines.push_back(Sdk::AnalyticsEventToJsonLine(event));
    return {{"count", outbox.Count()}, {"events", lines}};
}

// --- haptics through the vibration call ------------------------------------------------------

// What the page's stand-in for navigator.vibrate was given, as JSON.
EM_JS(char*, mobrush_checks_vibrations, (), {
    var text = JSON.stringify(self.mobrushVibrations || []);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

Json HapticsCheck() {
    using Sdk::Haptics::BrowserHaptics;
    using Sdk::Haptics::VibrationSegment;
    struct Case {
        std::vector<VibrationSegment> pattern;
        std::vector<int> expected;
    };
    // The expected lists follow navigator.vibrate: durations in milliseconds, vibration and pause
    // in turn, starting with a vibration. That is why a leading pause needs a 0 before it. In the
    // third case any strength above zero counts as vibrating, so 20 + 15 gives 35, the pauses 0 +
    // 5 + 5 give 10, and 7 is left. A pattern of pauses alone comes out empty.
    const Case cases[] = {
        {{{50, 1.0f}, {30, 0.0f}, {20, 0.5f}, {10, 0.0f}}, {50, 30, 20}},  // a trailing pause vibrates nothing
        {{{10, 0.0f}, {20, 1.0f}}, {0, 10, 20}},                            // a leading pause waits first
        {{{20, 1.0f}, {15, 0.3f}, {0, 0.0f}, {5, 0.0f}, {5, 0.0f}, {7, 1.0f}}, {35, 10, 7}},  // runs merge
        {{{30, 0.0f}}, {}},
    };
    for (const Case& c : cases) {
        const auto got = BrowserHaptics::VibrationPattern(c.pattern);
        Expect(got == c.expected, "a motor pattern became " + Json(got).dump() + ", not " + Json(c.expected).dump());
    }
    BrowserHaptics haptics;
    haptics.PlayContinuous(0.8f, 0.5f, 0.25f, Sdk::Haptics::PresetType::None);
    haptics.PlayPreset(Sdk::Haptics::PresetType::None, false, false);  // nothing to play
    haptics.PlayPreset(Sdk::Haptics::PresetType::Success, false, false);
    char* text = mobrush_checks_vibrations();
    const Json calls = Json::parse(text);
    // The string was allocated on the JavaScript side with _malloc and belongs to the caller. The
    // parsed JSON has its own copy.
    std::free(text);
    // Three plays make two calls, because the None preset must not reach the vibration call at
    // all.
    Expect(calls.size() == 2, "the vibration call was made " + std::to_string(calls.size()) + " times: " + calls.dump());
    // 0.25 s becomes 250 ms. The strength of 0.8 leaves no trace, as the call takes durations
    // only.
    Expect(calls[0] == Json::array({250}), "a continuous haptic of 0.25 s vibrated " + calls[0].dump());
    // The preset's exact durations are left open; it only has to start with a real vibration.
    Expect(calls[1].size() >= 1 && calls[1][0].get<int>() > 0, "the success preset vibrated " + calls[1].dump());
    return {{"calls", calls}};
}

// The text is parsed during the call, so the caller's string need not live any longer than that.
EM_JS(void, mobrush_checks_report, (const char* json), { self["mobrushChecks"] = JSON.parse(UTF8ToString(json)); });
// Returns the page's address in memory the caller has to free. lengthBytesUTF8 doesn't count the
// closing zero, hence the + 1.
EM_JS(char*, mobrush_checks_page, (), {
    var text = location.href;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

void RunChecks() {
    Eng::Resources::SetRoot("/assets");
    char* href = mobrush_checks_page();
    const std::string page(href);
    std::free(href);
    // The + 1 keeps the slash, so "host/checks/page" gives "host/" and the checks append paths
    // without a leading slash. If "/checks/" isn't found, npos + 1 wraps to 0 and the server is
    // empty.
    const std::string server = page.substr(0, page.find("/checks/") + 1);
    // Any address without phase=read writes, and writing starts by emptying the outbox.
    const std::string phase = page.find("phase=read") != std::string::npos ? "read" : "write";

    Json results = Json::array();
    // The lambdas hold references to server and phase, which is fine because the list is used up
    // before this function returns.
    const std::vector<std::pair<std::string, std::function<Json()>>> checks = {
        {"charconv", CharconvCheck},
        {"cipher", CipherCheck},
        {"saves", [&] { return SaveInteropCheck(server); }},
        {"fetch", [&] { return FetchCheck(server); }},
        {"outbox", [&] { return OutboxCheck(phase); }},
        {"haptics", HapticsCheck},
    };
    for (const auto& [name, check] : checks) {
        // The read phase is only about what survived the reload, so the other checks are not
        // repeated.
        if (phase == "read" && name != "outbox") continue;
        Json result = {{"name", name}};
        try {
            result["detail"] = check();
            result["ok"] = true;
        } catch (const std::exception& e) {
            result["ok"] = false;
            result["error"] = e.what();
        }
        results.push_back(std::move(result));
    }
    // Error texts can carry bytes that aren't valid UTF-8, such as a response body. By default
    // dump() would throw on them, here outside the try, and the page would get no report; with
    // `replace` they become replacement characters. The results are handed over in one go, so
    // `done` appears together with all of them.
    mobrush_checks_report(Json{{"done", true}, {"results", results}}.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
}

}  // namespace

int main() {
    // The checks go in as a callback and are not called directly, because they use the services
    // being started here.
    Eng::Browser::StartServices(RunChecks);
    return 0;
}
