// The contracts of the save module's file access, and the two save origins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/EnumNames.h"

namespace Vorn::Saves {

// Identifies the two ISaveIoWorker bindings of the container.
enum class SaveOrigin : std::int32_t { Local = 0, Remote = 1 };

class ISaveIoReader {
public:
    virtual ~ISaveIoReader() = default;
    // The stored bytes, or nullopt when nothing is stored.
    virtual Eng::Task<std::optional<std::string>> Read(std::optional<std::string> key) = 0;
};

class ISaveIoWriter {
public:
    virtual ~ISaveIoWriter() = default;
    // True on success; a failure is logged by the writer, not passed on.
    virtual Eng::Task<bool> Write(std::string data, std::optional<std::string> key) = 0;
};

class ISaveIoWorker : public ISaveIoReader, public ISaveIoWriter {};

}  // namespace Vorn::Saves

template <>
struct Eng::EnumNames<Vorn::Saves::SaveOrigin> {
    static constexpr std::pair<Vorn::Saves::SaveOrigin, std::string_view> kNames[] = {
        {Vorn::Saves::SaveOrigin::Local, "Local"}, {Vorn::Saves::SaveOrigin::Remote, "Remote"}};
};
