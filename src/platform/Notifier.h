// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Desktop notifications: one message shown by the desktop's notification service.

#include <string>

namespace dayscape {

class Notifier {
public:
    enum class Result { Sent, NoService, Failed };
    virtual ~Notifier() = default;
    // Shows summary and body (plain text, line breaks kept). NoService: nothing on this desktop shows
    // notifications; Failed: the service refused. error then says why.
    virtual Result notify(const std::string& summary, const std::string& body, std::string& error) = 0;
};

} // namespace dayscape
