// The JSON parser of configuration texts.
#include "src/configs/Parser.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Vorn::Configs {

// `read` runs only with a parsed, non-null value. It is called outside the try block, so the
// errors of the codecs pass through unchanged and are not reported as malformed JSON.
void Parser::ParseDocument(const std::string& text, const std::string& typeName,
                           const std::function<void(const Json&)>& read) const {
    // These four characters are the white space JSON allows; a blank text gets its own message
    // here instead of a parser error.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        throw ConfigParseError("Cannot read an empty text as '" + typeName + "'.");
    }
    Json json;
    try {
        json = Eng::ParseJsonText<Json>(text);
    } catch (const Json::exception& error) {
        // Turns the library's exception into ConfigParseError, so callers need not know the JSON
        // library.
        throw ConfigParseError("Malformed JSON for '" + typeName + "': " + error.what());
    }
    if (json.is_null()) throw ConfigParseError("Cannot read null as '" + typeName + "'.");
    read(json);
}

std::optional<std::string> LoadResourceText(const std::string& path) { return Eng::Resources::LoadText(path); }

void LogSettingsError(const std::string& path, const std::exception& error) {
    Eng::Log::Error("Error while loading settings from path " + path + ": " + error.what());
}

}  // namespace Vorn::Configs
