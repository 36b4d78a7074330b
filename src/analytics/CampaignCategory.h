// The category of an advertising campaign, read from the campaign's name.
#pragma once

#include <string>

namespace Vorn::Analytics {

// A name starting with "0|" is split at every "|": its fourth part in lower case, or "other"
// when it has no more than three parts. Any other name, ignoring case: "install" when it holds
// "[install...]", else "purch" for "[purch...]", else "value" for "[value...]", else the fourth
// bracketed part after three bracketed parts ("[a] [b] [c] [shooter]" gives "shooter"), else
// "other". An error is logged and answers "other". Thread-safe.
std::string extractCategory(const std::string& campaign);

}  // namespace Vorn::Analytics
