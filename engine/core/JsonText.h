// Reading JSON text that comes from outside the program (files in the data folder, answers
// from the network, resources), and quoting such values in error texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Eng {

// The deepest nesting of arrays and objects a reader accepts. Far beyond anything the game
// writes, and shallow enough that code walking a document recursively (copies, conversions,
// the BSON encoder) cannot exhaust the stack.
inline constexpr int kMaxJsonDepth = 100;

// Throws nlohmann's parse_error (so readers report it as any other malformed text) when
// arrays and objects in `text` nest deeper than `maxDepth`. Strings are skipped; the text
// need not be valid JSON otherwise (the parser judges that).
void CheckJsonNesting(std::string_view text, int maxDepth = kMaxJsonDepth);

// `text` shortened to at most `limit` bytes (never inside a UTF-8 sequence), with "..." when
// something was cut.
std::string Excerpt(std::string_view text, std::size_t limit = 80);

namespace Detail {
// A parse_error like `error` whose text quotes at most a short part of the input.
[[noreturn]] void RethrowShortened(const nlohmann::json::parse_error& error);

template <class J>
void AppendExcerpt(const J& value, std::string& out, std::size_t limit) {
    constexpr auto replace = J::error_handler_t::replace;
    if (out.size() > limit) return;
    switch (value.type()) {
        case J::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
                if (!first) out += ',';
                first = false;
                out += J(Excerpt(it.key(), limit)).dump(-1, ' ', false, replace);
                out += ':';
                AppendExcerpt(it.value(), out, limit);
            }
            out += '}';
            return;
        }
        case J::value_t::array: {
            out += '[';
            bool first = true;
            for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
                if (!first) out += ',';
                first = false;
                AppendExcerpt(*it, out, limit);
            }
            out += ']';
            return;
        }
        case J::value_t::string: {
            const auto& text = value.template get_ref<const typename J::string_t&>();
            out += J(std::string(text.substr(0, limit + 1))).dump(-1, ' ', false, replace);
            return;
        }
        default:
            out += value.dump(-1, ' ', false, replace);
            return;
    }
}
}  // namespace Detail

// The JSON text of `value` for an error message: at most about `limit` bytes. The walk stops
// once the text is long enough, so a huge or deep value costs no more than a short one.
template <class J>
std::string JsonExcerpt(const J& value, std::size_t limit = 80) {
    std::string out;
    Detail::AppendExcerpt(value, out, limit);
    return Excerpt(out, limit);
}

// Parses untrusted JSON text: nesting past kMaxJsonDepth is refused, and a parse error quotes
// only a short part of the text. Throws nlohmann's parse_error like J::parse; `callback` is
// J::parse's.
template <class J = nlohmann::json>
J ParseJsonText(std::string_view text, typename J::parser_callback_t callback = nullptr) {
    CheckJsonNesting(text);
    try {
        return J::parse(text.begin(), text.end(), std::move(callback));
    } catch (const nlohmann::json::parse_error& error) {
        Detail::RethrowShortened(error);
    }
}

}  // namespace Eng
