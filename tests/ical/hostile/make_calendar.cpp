// SPDX-License-Identifier: GPL-3.0-or-later
// Writes one hostile calendar to standard output, made on the spot so that no large file is kept in
// the tree: "dayscape_hostile_calendar NAME [N]", N scaling the cases that have a size.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void put(const char* text) { std::fputs(text, stdout); }

void begin() { put("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Hostile//EN\r\n"); }
void end() { put("END:VCALENDAR\r\n"); }

// The day `index` days after 2026-01-01 as YYYYMMDD, by the civil calendar.
std::string dayAfter(long index) {
    long z = 20454 + index + 719468; // days from 1970-01-01 to 2026-01-01 is 20454
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04ld%02ld%02ld", y, m, d);
    return text;
}

// Every day from 1900 for `count` days, each one lasting three centuries.
void centuries(long count) {
    begin();
    std::printf("BEGIN:VEVENT\r\nUID:centuries\r\nDTSTART;VALUE=DATE:19000101\r\nDTEND;VALUE=DATE:22000101\r\n"
                "RRULE:FREQ=DAILY;COUNT=%ld\r\nSUMMARY:Age\r\nEND:VEVENT\r\n",
                count);
    end();
}

// One event with `count` RDATE lines, one day each from 2026.
void rdates(long count) {
    begin();
    put("BEGIN:VEVENT\r\nUID:rdates\r\nDTSTART:20260101T090000Z\r\nSUMMARY:Often\r\n");
    for (long i = 0; i < count; ++i)
        std::printf("RDATE:%sT090000Z\r\n", dayAfter(i % 3000).c_str());
    put("END:VEVENT\r\n");
    end();
}

// A zone whose standard time starts again every second (or minute) from 1601, and one event in it.
void restlessZone(const char* freq) {
    begin();
    std::printf("BEGIN:VTIMEZONE\r\nTZID:Restless\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
                "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=%s\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
                "BEGIN:VEVENT\r\nUID:restless\r\nDTSTART;TZID=Restless:20260310T100000\r\nSUMMARY:Meeting\r\n"
                "END:VEVENT\r\n",
                freq);
    end();
}

std::string zeroTo(int last) {
    std::string list;
    for (int i = 0; i <= last; ++i)
        list += (i ? "," : "") + std::to_string(i);
    return list;
}

// `count` zones of 1,000 yearly rules each from 1601, and an event in each zone.
void zoneStorm(long count) {
    begin();
    for (long z = 0; z < count; ++z) {
        std::printf("BEGIN:VTIMEZONE\r\nTZID:Storm%ld\r\n", z);
        for (int rule = 0; rule < 1000; ++rule)
            std::printf("BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\n"
                        "RRULE:FREQ=YEARLY;BYMONTH=%d\r\nEND:STANDARD\r\n",
                        rule % 12 + 1);
        put("END:VTIMEZONE\r\n");
        std::printf("BEGIN:VEVENT\r\nUID:storm%ld\r\nDTSTART;TZID=Storm%ld:20260310T100000\r\nSUMMARY:Storm\r\n"
                    "END:VEVENT\r\n",
                    z, z);
    }
    end();
}

// `count` small zones and one event in one of them.
void manyZones(long count) {
    begin();
    for (long z = 0; z < count; ++z)
        std::printf("BEGIN:VTIMEZONE\r\nTZID:Z%ld\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n",
                    z);
    put("BEGIN:VEVENT\r\nUID:zoned\r\nDTSTART;TZID=Z0:20260301T100000\r\nSUMMARY:Zoned\r\nEND:VEVENT\r\n");
    end();
}

// `count` events from 1900 on a day that never comes: libical steps through every day up to the range.
void neverDays(long count) {
    begin();
    for (long i = 0; i < count; ++i)
        std::printf("BEGIN:VEVENT\r\nUID:never%ld\r\nDTSTART:19000101T000000Z\r\n"
                    "RRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30\r\nSUMMARY:Never\r\nEND:VEVENT\r\n",
                    i);
    end();
}

// Every second of every day, written as a daily rule with lists of hours, minutes and seconds.
void everySecondByLists() {
    begin();
    std::printf("BEGIN:VEVENT\r\nUID:lists\r\nDTSTART:20260101T000000Z\r\nSUMMARY:Tick\r\n"
                "RRULE:FREQ=DAILY;BYHOUR=%s;BYMINUTE=%s;BYSECOND=%s\r\nEND:VEVENT\r\n",
                zeroTo(23).c_str(), zeroTo(59).c_str(), zeroTo(59).c_str());
    end();
}

// A short event on one of the 730 days from 2026, at one of the day's minutes: about 82 bytes.
void event(long i) {
    std::printf("BEGIN:VEVENT\r\nUID:%ld\r\nDTSTART:%sT%02ld%02ld00Z\r\nSUMMARY:E%ld\r\nEND:VEVENT\r\n", i,
                dayAfter(i % 730).c_str(), (i / 730) % 24, (i / 17520) % 60, i);
}

// `count` plain events over two years.
void flood(long count) {
    begin();
    for (long i = 0; i < count; ++i)
        event(i);
    end();
}

// A good calendar that stops in the middle of its second event.
void cutOff() {
    begin();
    event(1);
    put("BEGIN:VEVENT\r\nUID:cut\r\nDTSTART:20260301T");
}

// A good calendar with one NUL byte inside a summary.
void nulByte() {
    begin();
    put("BEGIN:VEVENT\r\nUID:nul\r\nDTSTART:20260301T100000Z\r\nSUMMARY:before");
    std::fputc('\0', stdout);
    put("after\r\nEND:VEVENT\r\n");
    end();
}

// Components inside components, `count` deep.
void nested(long count) {
    begin();
    for (long i = 0; i < count; ++i)
        put("BEGIN:X-DEEP\r\n");
    for (long i = 0; i < count; ++i)
        put("END:X-DEEP\r\n");
    end();
}

// One summary of `count` bytes on one line.
void longLine(long count) {
    begin();
    put("BEGIN:VEVENT\r\nUID:long\r\nDTSTART:20260301T100000Z\r\nSUMMARY:");
    for (long i = 0; i < count; ++i)
        std::fputc('a' + i % 26, stdout);
    put("\r\nEND:VEVENT\r\n");
    end();
}

// One event of `count` unknown properties.
void manyProperties(long count) {
    begin();
    put("BEGIN:VEVENT\r\nUID:props\r\nDTSTART:20260301T100000Z\r\nSUMMARY:Wide\r\n");
    for (long i = 0; i < count; ++i)
        std::printf("X-P%ld:v\r\n", i);
    put("END:VEVENT\r\n");
    end();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s NAME [N]\n", argv[0]);
        return 2;
    }
    const std::string name = argv[1];
    const long n = argc > 2 ? std::atol(argv[2]) : 0;
    const auto size = [n](long fallback) { return n > 0 ? n : fallback; };
    if (name == "centuries")
        centuries(size(400000));
    else if (name == "rdates")
        rdates(size(200000));
    else if (name == "secondly-zone")
        restlessZone("SECONDLY");
    else if (name == "minutely-zone")
        restlessZone("MINUTELY");
    else if (name == "many-zones")
        manyZones(size(300000));
    else if (name == "never-days")
        neverDays(size(300));
    else if (name == "zone-storm")
        zoneStorm(size(100));
    else if (name == "every-second-by-lists")
        everySecondByLists();
    else if (name == "flood")
        flood(size(1000000));
    else if (name == "cut-off")
        cutOff();
    else if (name == "nul-byte")
        nulByte();
    else if (name == "nested")
        nested(size(200000));
    else if (name == "long-line")
        longLine(size(50000000));
    else if (name == "many-properties")
        manyProperties(size(1000000));
    else {
        std::fprintf(stderr, "%s: no calendar named '%s'\n", argv[0], argv[1]);
        return 2;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
