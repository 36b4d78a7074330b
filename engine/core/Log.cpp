// Log routing and the console, file and capture sinks.
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/core/Files.h"

namespace Eng {

namespace {

// Routes each log line to a process-wide list of sinks and renders its rich-text tags the way each
// sink needs. The level methods of Log end in Log::Write, which holds the state's mutex while it
// calls the sinks in list order; exceptions are first flattened to one string by
// DescribeException. The console sink turns tags into ANSI escapes or strips them, and the file
// sink strips them. The capture sink stores the raw text under its own mutex, because its readers
// do not take the log's lock.
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    // Lines logged before any setup reach stderr through this sink; SetSinks replaces it along
    // with the others.
    LogState() { sinks.push_back(std::make_shared<ConsoleLogSink>()); }
};

LogState& State() {
    static LogState state;
    return state;
}

void AppendNested(std::string& out, const std::exception& error) {
    out += error.what();
    try {
        // Throws the inner exception if `error` carries one, otherwise returns and ends the
        // recursion. An error "load" wrapping "open" wrapping "no file" gives "load: open: no
        // file".
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        out += ": ";
        AppendNested(out, inner);
    } catch (...) {
        out += ": unknown error";
    }
}

// Parses a "<color=...>" value into an ANSI escape.
std::string AnsiForColour(std::string_view value) {
    struct Named {
        const char* name;
        const char* code;
    };
    static const Named kNamed[] = {{"red", "31"},   {"green", "32"}, {"yellow", "33"},
                                   {"blue", "34"},  {"magenta", "35"}, {"cyan", "36"},
                                   {"white", "37"}, {"grey", "90"},  {"gray", "90"},
                                   {"orange", "38;5;208"}, {"black", "30"}};
    for (const auto& n : kNamed)
        if (value == n.name) return std::string("\x1b[") + n.code + "m";
    // Takes #RRGGBB or #RRGGBBAA and ignores the alpha digits: "#ff8000" becomes 255, 128, 0, so
    // the escape is "\x1b[38;2;255;128;0m".
    if (!value.empty() && value[0] == '#' && (value.size() == 7 || value.size() == 9)) {
        auto hex = [&](std::size_t at) {
            return std::stoi(std::string(value.substr(at, 2)), nullptr, 16);
        };
        try {
            return "\x1b[38;2;" + std::to_string(hex(1)) + ";" + std::to_string(hex(3)) + ";" +
                   std::to_string(hex(5)) + "m";
        } catch (...) {
            // std::stoi throws when it finds no hex digit to convert; the empty escape leaves the
            // terminal's colour as it is.
            return {};
        }
    }
    return {};
}

// Walks the text, calling onTag for each recognised tag and onText for the rest.
template <class OnText, class OnTag>
void ScanRichText(std::string_view text, OnText onText, OnTag onTag) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                const bool known = tag == "b" || tag == "/b" || tag == "i" || tag == "/i" ||
                                   tag == "/color" || tag.rfind("color=", 0) == 0;
                if (known) {
                    onTag(tag);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Unknown tags and a lone '<' pass through one character at a time, so a real tag behind
        // them is still found: "<x<b>" gives the text "<x" and then the tag b.
        onText(text[i]);
        ++i;
    }
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    for (auto& sink : state.sinks) sink->Write(level, text);
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(const std::exception& error) {
    Write(LogLevel::Exception, DescribeException(error));
}
void Log::Exception(std::exception_ptr error) {
    Write(LogLevel::Exception, DescribeException(error));
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Compares pointers, so every entry of this sink goes, and a sink that was never added changes
    // nothing.
    std::erase(state.sinks, sink);
}

void Log::SetSinks(std::vector<std::shared_ptr<LogSink>> sinks) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Old sinks with no other owner are destroyed here with the lock held, so a sink's destructor
    // must not log either.
    state.sinks = std::move(sinks);
}

std::string DescribeException(const std::exception& error) {
    std::string out;
    AppendNested(out, error);
    return out;
}

std::string DescribeException(std::exception_ptr error) {
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
    if (!error) return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return DescribeException(e);
    } catch (...) {
        return "unknown error";
    }
}

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ScanRichText(text, [&](char c) { out += c; }, [](std::string_view) {});
    return out;
}

std::string RichTextToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::vector<std::string> colours;
    bool bold = false;
    // The ANSI reset clears bold and colour together, so whatever is still open has to be issued
    // again. In "<color=red>a<b>b</b>c" the "</b>" emits the reset and then red, which keeps c
    // red.
    auto restore = [&] {
        out += "\x1b[0m";
        if (bold) out += "\x1b[1m";
        if (!colours.empty()) out += colours.back();
    };
    ScanRichText(
        text, [&](char c) { out += c; },
        [&](std::string_view tag) {
            // The i tags match no branch here and so vanish from the output.
            if (tag == "b") {
                bold = true;
                out += "\x1b[1m";
            } else if (tag == "/b") {
                bold = false;
                restore();
            } else if (tag.rfind("color=", 0) == 0) {
                // An unknown colour is pushed too, as an empty string, so that its "</color>" pops
                // its own entry and not the outer colour.
                colours.push_back(AnsiForColour(tag.substr(6)));
                out += colours.back();
            } else if (tag == "/color") {
                if (!colours.empty()) colours.pop_back();
                restore();
            }
        });
    // Tags left open at the end would otherwise colour whatever the terminal prints next.
    if (bold || !colours.empty()) out += "\x1b[0m";
    return out;
}

ConsoleLogSink::ConsoleLogSink() : colour_(::isatty(STDERR_FILENO) == 1) {}

void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
    // Relies on the declaration order of LogLevel: a minimum of Warning drops Info and keeps the
    // other three.
    if (static_cast<int>(level) < static_cast<int>(minimum_.load())) return;
    std::string line;
    if (level != LogLevel::Info) {
        line += '[';
        line += ToString(level);
        line += "] ";
    }
    line += colour_ ? RichTextToAnsi(text) : StripRichText(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

FileLogSink::FileLogSink(const std::filesystem::path& file) : path_(file) {
    try {
        Files::CreateFolders(file.parent_path());
    } catch (const std::exception&) {
        // A null file_ is the sink's off state: Write returns at once and the destructor closes
        // nothing.
        return;  // no log file; the engine reports an unusable data folder itself
    }
    // Readable by the owner only, and never appended through a link planted under the name.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) return;
    file_ = ::fdopen(fd, "a");
    // On success the stream owns fd and fclose closes it; when fdopen fails, fd is still ours to
    // close.
    if (!file_) ::close(fd);
}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, std::string_view text) {
    if (!file_) return;
    const std::string plain = StripRichText(text);
    std::fprintf(file_, "[%s] %.*s\n", ToString(level), static_cast<int>(plain.size()),
                 plain.data());
    std::fflush(file_);
}

void LogCapture::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

// Takes no lock itself: IndexOf locks mutex_, which is not recursive.
bool LogCapture::Contains(std::string_view fragment) const { return IndexOf(fragment) >= 0; }

// Counts lines, not occurrences: a line "aa" adds one for "a".
std::size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

// A `from` past the end gives -1. Passing the last hit plus one finds the next, which lets a test
// check the order of lines.
int LogCapture::IndexOf(std::string_view fragment, std::size_t from) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
    return -1;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace Eng
