// The JSON parser of configuration texts.
#pragma once

#include "src/configs/IConfigParser.h"

namespace Vorn::Configs {

// Strict JSON: one value, no trailing text, no comments, arrays and objects nested at most
// Eng::kMaxJsonDepth deep. The member rules (exact then
// case-insensitive names, unknown members ignored, nulls ignored, enumerations by name or
// number, "$type" for base-typed members) are the codecs' (JsonCodec.h).
// NOTE: a text that is empty or the JSON null fails: the property could only be emptied by
// it, and failing lets the applier fall back to the other source instead.
class Parser : public IConfigParser {
protected:
    void ParseDocument(const std::string& text, const std::string& typeName,
                       const std::function<void(const Json&)>& read) const override;
};

}  // namespace Vorn::Configs
