// The engine log: four levels, pluggable sinks, rich-text colour tags kept in the text.
#pragma once

#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {

enum class LogLevel { Info, Warning, Error, Exception };

const char* ToString(LogLevel level);

// Receives every line. Called under the log's lock, from whichever thread logged: a sink must
// not log itself.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Process-wide and thread-safe. Texts keep their rich-text tags ("<color=red>", "<b>"); each
// sink decides how to show them.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Logs the error's full text (what(), and nested errors) at exception level.
    static void Exception(const std::exception& error);
    static void Exception(std::exception_ptr error);
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Leaves only the sinks given (tests start from a known set).
    static void SetSinks(std::vector<std::shared_ptr<LogSink>> sinks);
};

// The full text of an error, nested ones included ("outer: inner").
std::string DescribeException(const std::exception& error);
std::string DescribeException(std::exception_ptr error);

// Removes "<b>", "</b>", "<i>", "</i>", "<color=...>" and "</color>" tags.
std::string StripRichText(std::string_view text);
// Turns the colour and bold tags into ANSI terminal escapes.
std::string RichTextToAnsi(std::string_view text);

// Writes to stderr: ANSI colours on a terminal, plain text otherwise.
class ConsoleLogSink : public LogSink {
public:
    ConsoleLogSink();
    void Write(LogLevel level, std::string_view text) override;
    // Any thread.
    void SetMinimumLevel(LogLevel level) { minimum_.store(level); }

private:
    bool colour_;
    std::atomic<LogLevel> minimum_{LogLevel::Info};
};

// Appends plain lines ("[level] text") to a file, flushed per line so nothing is lost on a
// crash.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::filesystem::path& file);
    ~FileLogSink() override;
    void Write(LogLevel level, std::string_view text) override;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};

// Keeps every line for tests to read.
class LogCapture : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;  // raw, with its rich-text tags
    };
    void Write(LogLevel level, std::string_view text) override;

    std::vector<Line> lines() const;
    std::vector<std::string> texts() const;
    // True when some line contains `fragment` (raw text).
    bool Contains(std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    // Index of the first line at or after `from` containing `fragment`, or -1.
    int IndexOf(std::string_view fragment, std::size_t from = 0) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace Eng
