// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resources of a CalDAV collection through libical: which of them is one whole day's event, and
// the text a note's event is written as, the export's own for a new one and, for another client's
// event, that event with only its note changed.

#include "platform/CalendarServer.h"

#include <cstddef>
#include <ctime>
#include <string>

namespace dayscape {

class IcalServerEvents final : public ServerEventText {
public:
    // A resource larger than this is read as no note without being parsed: a note's event takes a
    // few hundred bytes, and libical's time grows faster than the text.
    static constexpr std::size_t MaxResourceSize = 256 * 1024;

    // now: the DTSTAMP of what is written; productId: the PRODID of a new resource.
    IcalServerEvents(std::time_t now, std::string productId) : m_now(now), m_productId(std::move(productId)) {}

    ServerEvent read(std::string_view text) const override;
    // "" when the day cannot be written (after the year 3000).
    std::string write(const AllDayEvent& event, std::string_view previous) const override;

private:
    std::time_t m_now;
    std::string m_productId;
};

} // namespace dayscape
