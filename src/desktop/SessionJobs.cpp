// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SessionJobs.h"

#include <algorithm>
#include <array>

namespace dayscape {

namespace {

// Characters a word may hold without quotes in both formats: nothing either reads specially.
bool isPlain(char c) {
    // The blank is left out because it separates words. readWords refuses an unquoted word holding
    // anything outside this set, so writers and reader have to agree on it.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._-+,:=@").find(c) != std::string_view::npos;
}

// An empty word is not plain: written bare it would vanish from the line, so it has to go out as a
// pair of quotes.
bool isPlainWord(std::string_view word) { return !word.empty() && std::all_of(word.begin(), word.end(), isPlain); }

// A unit line and a desktop entry value both end at a line break, and neither format has a way to
// carry the other control characters as data. The program itself is named more narrowly: systemd
// takes no quote or backslash in it, and a desktop looks for it before it reads "%%" as "%".
bool canBeWritten(const std::vector<std::string>& words, std::string_view notInProgram) {
    // The program comes first and must be an absolute path. Only this word is checked against
    // notInProgram; the arguments may hold those characters, since quoting can carry them.
    if (words.empty() || words.front().empty() || words.front().front() != '/' ||
        words.front().find_first_of(notInProgram) != std::string::npos)
        return false;
    for (const std::string& word : words) {
        // Where char is signed, the bytes of UTF-8 letters are negative; without c >= 0 they would
        // count as control characters and every accented folder name would be refused.
        if (std::any_of(word.begin(), word.end(), [](char c) { return (c >= 0 && c < 0x20) || c == 0x7f; }))
            return false;
    }
    return true;
}

// Cuts at each '\n' and drops one '\r' before it. A final line break adds no empty line:
// "a\r\nb\n" gives "a" and "b", and an empty text gives no lines.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The value of the first line "key=value", nothing without one.
std::optional<std::string> valueOf(std::string_view text, std::string_view key) {
    for (const std::string& line : splitLines(text)) {
        // The size test comes first so that line[key.size()] exists. The '=' must follow the key
        // directly, so "Exec" matches neither "ExecStart=..." nor "TryExec=...".
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=')
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

struct JobWords {
    std::string_view option;
    std::string_view stem;     // of the file names
    std::string_view turnsOff; // what removes the files, for their first line
};

// A job's three files share one stem. The timer's text names no unit, so systemd starts the
// service with the timer's own stem; changing one name alone would part them.
JobWords wordsOf(SessionJob job) {
    if (job == SessionJob::Wallpaper)
        return {"--wallpaper", "dayscape-wallpaper", "turning off its wallpaper option"};
    return {"--remind", "dayscape-remind", "turning off its reminder"};
}

// The first line of every file Dayscape writes: how a later run knows the file as its own.
constexpr std::string_view Marker = "# Made by Dayscape";

// Has to stay the very first line, since OwnerOf looks for the marker at the start of the text
// only. The '#' makes it a comment in both formats.
std::string markerLine(SessionJob job) {
    return std::string(Marker) + ": " + std::string(wordsOf(job).turnsOff) + " removes this file.\n";
}

// What older Dayscapes left under these names: the reminder's entry the user was told to copy, and
// the wallpaper timer the user was told to write. Each is known by lines of its own.
struct OlderText {
    std::string_view name;
    std::array<std::string_view, 2> lines; // "" for none
};

// The names must equal those built from the stems in wordsOf, because isOlderText compares them
// with the full file name.
constexpr std::array<OlderText, 3> OlderTexts{{
    {"dayscape-remind.desktop", {{"Name=Dayscape reminder", "Exec=dayscape --remind"}}},
    {"dayscape-wallpaper.service", {{"Description=Draw today's calendar as the desktop wallpaper", ""}}},
    {"dayscape-wallpaper.timer", {{"Description=Refresh the Dayscape wallpaper daily", ""}}},
}};

bool isOlderText(const StartupFile& file, std::string_view text) {
    const std::vector<std::string> lines = splitLines(text);
    for (const OlderText& older : OlderTexts) {
        if (older.name != file.name)
            continue;
        // The wanted lines must match whole lines but may stand anywhere and in any order. For the
        // reminder's entry both are needed, so one with the same Name but another Exec is not
        // taken for an older text.
        return std::all_of(older.lines.begin(), older.lines.end(), [&](std::string_view wanted) {
            return wanted.empty() || std::find(lines.begin(), lines.end(), wanted) != lines.end();
        });
    }
    return false;
}

std::string_view execKey(StartupPlace place) { return place == StartupPlace::Autostart ? "Exec" : "ExecStart"; }

// Gives nothing both when the key is missing and when the line is not in the form the writers here
// produce, for instance after a hand edit. Callers treat the two alike.
std::optional<std::vector<std::string>> commandOf(const StartupFile& file, std::string_view text) {
    const std::optional<std::string> line = valueOf(text, execKey(file.place));
    if (!line)
        return std::nullopt;
    return file.place == StartupPlace::Autostart ? DesktopWords(*line) : SystemdWords(*line);
}

// The configuration folder a command runs with, "" for the default.
std::string configDirOf(const std::vector<std::string>& words) {
    // Starts after the program's name and stops one word early, so an option at the very end, with
    // no folder after it, counts as the default configuration.
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
        if (words[i] == "--config-dir")
            return words[i + 1];
    }
    return {};
}

// A file Dayscape wrote for another configuration stays when this one turns the job off: the job
// is still that configuration's. One that cannot be read is taken as this one's.
bool belongsHere(const FoundFile& found, const JobLaunch& launch) {
    // A file whose program no longer exists serves no configuration, so it may go whichever one it
    // names. Below, found.text is read without a test: callers pass only files that OwnerOf gave
    // to Dayscape, and those have a text.
    if (found.programGone)
        return true;
    const std::optional<std::vector<std::string>> words = commandOf(found.file, *found.text);
    return !words || configDirOf(*words) == launch.configDir;
}

// systemd replaces variables in the arguments only, never in the program's name.
std::string quotedForSystemd(std::string_view word, bool program) {
    // As an argument, a$b becomes "a$$b" and 50% becomes "50%%". As the program, '$' stays single,
    // while '%' is doubled in both places.
    std::string out = "\"";
    for (const char c : word) {
        if (c == '\\' || c == '"')
            out += '\\';
        else if (c == '%' || (c == '$' && !program)) // a specifier, a variable
            out += c;
        out += c;
    }
    return out + '"';
}

// The unnamed flag only makes the signature fit the function pointer joined takes; a desktop entry
// quotes the program and its arguments alike.
std::string quotedForDesktop(std::string_view word, bool) {
    std::string out;
    if (isPlainWord(word))
        return std::string(word);
    out = "\"";
    for (const char c : word) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        else if (c == '%') // a field code
            out += '%';
        out += c;
    }
    return out + '"';
}

// The string escapes of a desktop entry value, applied after the quoting.
std::string escapedValue(std::string_view value) {
    // Only backslashes need this, as canBeWritten has already refused line breaks and tabs. The
    // quoted "a\$b" becomes "a\\$b", which DesktopWords turns back.
    std::string out;
    for (const char c : value) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// Reads words separated by one blank as the writers above put them: a plain word, or one in double
// quotes where a backslash takes the next character literally and doubled signs stand for one.
std::optional<std::vector<std::string>> readWords(std::string_view line, std::string_view doubledInProgram,
                                                  std::string_view doubledAfter, std::string_view escaped) {
    // Strict on purpose of a round trip: whatever the writers would not have produced in form
    // gives nothing rather than a guess. Each pass of the loop reads one word and the blank after
    // it, so i always stands at the start of a word.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // Until the first word is stored the program's name is being read, which may have other
        // doubled signs than the arguments: for systemd '$' is single there and doubled
        // afterwards.
        const std::string_view doubled = words.empty() ? doubledInProgram : doubledAfter;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i];
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (c == '\\') {
                    // A backslash may stand only before a character the format's writer escapes;
                    // before another one, or at the end of the line, the whole line is refused.
                    if (i + 1 >= line.size() || escaped.find(line[i + 1]) == std::string_view::npos)
                        return std::nullopt;
                    word += line[i + 1];
                    i += 2;
                } else if (doubled.find(c) != std::string_view::npos) {
                    // A lone sign would be a live specifier, variable or field code, whose value
                    // is not known here, so the line cannot be turned into plain words.
                    if (i + 1 >= line.size() || line[i + 1] != c)
                        return std::nullopt;
                    word += c;
                    i += 2;
                } else {
                    word += c;
                    ++i;
                }
            }
            if (!closed)
                return std::nullopt;
        } else {
            while (i < line.size() && line[i] != ' ') {
                if (!isPlain(line[i]))
                    return std::nullopt;
                word += line[i++];
            }
            // Reached when a blank stands where a word should start, that is, for a leading blank
            // or two blanks in a row.
            if (word.empty())
                return std::nullopt;
        }
        if (i < line.size()) {
            // After a word comes the end of the line or one blank with something behind it. This
            // refuses both a trailing blank and text glued to a closing quote, such as "a"b.
            if (line[i] != ' ' || i + 1 == line.size())
                return std::nullopt;
            ++i;
        }
        words.push_back(std::move(word));
    }
    // An empty line gives nothing, so a list that is returned has at least one word and callers
    // may use front() without a test.
    if (words.empty())
        return std::nullopt;
    return words;
}

// Shared by both formats, which differ in the characters barred from the program's name and in the
// quote function.
std::optional<std::string> joined(const std::vector<std::string>& words, std::string_view notInProgram,
                                  std::string (*quote)(std::string_view, bool)) {
    if (!canBeWritten(words, notInProgram))
        return std::nullopt;
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty())
            line += ' ';
        // The line is empty for the first word only, because canBeWritten refused an empty
        // program; that is how quote learns whether it has the program or an argument.
        line += quote(word, line.empty());
    }
    return line;
}

std::string quotedForSystemdIfNeeded(std::string_view word, bool program) {
    return isPlainWord(word) ? std::string(word) : quotedForSystemd(word, program);
}

void tellFile(Reporter& reporter, const StartupFile& file, const std::string& what) {
    const char* place =
        file.place == StartupPlace::Autostart ? "$XDG_CONFIG_HOME/autostart/" : "$XDG_CONFIG_HOME/systemd/user/";
    reporter.tellOnce("dayscape: " + std::string(place) + file.name + ": " + what);
}

} // namespace

// The words before any quoting, the same for both formats. configDirOf finds the folder again by
// the "--config-dir" written here, so the two must keep the same spelling. A folder left empty
// adds no option, and the reminder never gets a data folder.
std::vector<std::string> JobArguments(SessionJob job, const JobLaunch& launch) {
    std::vector<std::string> words{launch.program, std::string(wordsOf(job).option)};
    if (!launch.configDir.empty())
        words.insert(words.end(), {"--config-dir", launch.configDir});
    if (job == SessionJob::Wallpaper && !launch.dataDir.empty())
        words.insert(words.end(), {"--data-dir", launch.dataDir});
    return words;
}

std::optional<std::string> SystemdCommandLine(const std::vector<std::string>& words) {
    return joined(words, "\"'\\", quotedForSystemdIfNeeded);
}

std::optional<std::string> DesktopCommandLine(const std::vector<std::string>& words) {
    // Quoting first, escaping second; the other way round the backslashes added by the quoting
    // would stay single and be read as string escapes. The argument a\b turns into "a\\b" and then
    // into "a\\\\b".
    const std::optional<std::string> line = joined(words, "%", quotedForDesktop);
    if (!line)
        return std::nullopt;
    return escapedValue(*line);
}

std::optional<std::vector<std::string>> SystemdWords(std::string_view line) {
    // Mirrors quotedForSystemd: '%' is doubled everywhere, '$' after the program only, and a
    // backslash stands before a backslash or a double quote. A change to the writer has to be made
    // here too, or belongsHere can no longer read the configuration folder.
    return readWords(line, "%", "%$", "\\\"");
}

std::optional<std::vector<std::string>> DesktopWords(std::string_view line) {
    // The string escapes first, then the quoting, as a desktop reads the value.
    std::string value;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            value += line[i];
            continue;
        }
        // A backslash must begin a pair. Only the escapes for a backslash and a blank are taken;
        // others, such as "\n", make the line unreadable.
        if (i + 1 >= line.size())
            return std::nullopt;
        const char next = line[++i];
        if (next == '\\')
            value += '\\';
        else if (next == 's')
            value += ' ';
        else
            return std::nullopt;
    }
    return readWords(value, "%", "%", "\"`$\\");
}

StartupFile AutostartEntryOf(SessionJob job) {
    return {StartupPlace::Autostart, std::string(wordsOf(job).stem) + ".desktop"};
}
StartupFile ServiceOf(SessionJob job) { return {StartupPlace::UserUnits, std::string(wordsOf(job).stem) + ".service"}; }
StartupFile TimerOf(SessionJob job) { return {StartupPlace::UserUnits, std::string(wordsOf(job).stem) + ".timer"}; }

std::optional<std::string> AutostartEntryText(SessionJob job, const JobLaunch& launch) {
    // Nothing is built when the command cannot be written. PlanStartup compares the finished text
    // with the file on disk, so equal input must give the same bytes at each run.
    const std::optional<std::string> exec = DesktopCommandLine(JobArguments(job, launch));
    if (!exec)
        return std::nullopt;
    const bool wallpaper = job == SessionJob::Wallpaper;
    std::string text = markerLine(job) + "[Desktop Entry]\nType=Application\n";
    if (wallpaper) {
        text += "Name=Dayscape wallpaper\n"
                "Name[fr]=Fond d'écran Dayscape\n"
                "Name[es]=Fondo de escritorio de Dayscape\n"
                "Comment=Draw today's calendar as the desktop wallpaper when the session starts\n"
                "Comment[fr]=Dessiner le calendrier du jour en fond d'écran à l'ouverture de la session\n"
                "Comment[es]=Dibujar el calendario de hoy como fondo de escritorio al abrir la sesión\n";
    } else {
        text += "Name=Dayscape reminder\n"
                "Name[fr]=Rappel Dayscape\n"
                "Name[es]=Recordatorio de Dayscape\n"
                "Comment=Show today's and tomorrow's notes when the session starts\n"
                "Comment[fr]=Montrer les notes d'aujourd'hui et de demain à l'ouverture de la session\n"
                "Comment[es]=Mostrar las notas de hoy y de mañana al abrir la sesión\n";
    }
    // A program that is gone makes the desktop pass the entry over instead of failing at each login.
    text += "TryExec=" + escapedValue(launch.program) + "\nExec=" + *exec + "\n";
    text += "Icon=io.github.dayscape.Dayscape\nTerminal=false\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n";
    // The notification service may come up a little after the session.
    if (!wallpaper)
        text += "X-GNOME-Autostart-Delay=10\n";
    return text;
}

std::optional<std::string> ServiceText(SessionJob job, const JobLaunch& launch) {
    // systemd bars a quote or backslash in the program's path where a desktop entry bars '%', so
    // one of the two texts can fail while the other succeeds.
    const std::optional<std::string> exec = SystemdCommandLine(JobArguments(job, launch));
    if (!exec)
        return std::nullopt;
    std::string text = markerLine(job) + "[Unit]\n";
    if (job == SessionJob::Wallpaper) {
        text += "Description=Draw today's calendar as the desktop wallpaper\n"
                "# The desktop's tools need the session's display: a run before the desktop handed it to the\n"
                "# user manager waits for the next one.\n"
                "ConditionEnvironment=|DISPLAY\n"
                "ConditionEnvironment=|WAYLAND_DISPLAY\n";
    } else {
        text += "Description=Show today's Dayscape note as a desktop notification\n";
    }
    // A oneshot service runs the program once and ends; it has no [Install] section, as its timer
    // is what starts it.
    return text + "\n[Service]\nType=oneshot\nExecStart=" + *exec + "\n";
}

std::string TimerText(SessionJob job) {
    std::string text = markerLine(job) + "[Unit]\n";
    if (job == SessionJob::Wallpaper) {
        text += "Description=Refresh the Dayscape wallpaper shortly after midnight\n\n[Timer]\n"
                "OnCalendar=*-*-* 00:00:05\n"
                "# A machine asleep or off at midnight catches up when it wakes.\n"
                "Persistent=true\n";
    } else {
        // Not caught up at the manager's start: the login's own entry reminds then.
        text += "Description=Show today's Dayscape note shortly after midnight\n\n[Timer]\n"
                "OnCalendar=*-*-* 00:00:05\n";
    }
    // By default systemd may delay a timer by up to a minute; one second of accuracy keeps the run
    // close to 00:00:05, just after the date has changed.
    return text + "AccuracySec=1s\n\n[Install]\nWantedBy=timers.target\n";
}

FileOwner OwnerOf(const StartupFile& file, const std::optional<std::string>& text) {
    if (!text)
        return FileOwner::None;
    // The marker counts only at the very start. A file without it, and without the lines of an
    // older text, is the user's, and PlanStartup then neither rewrites nor removes it.
    if (text->compare(0, Marker.size(), Marker) == 0 || isOlderText(file, *text))
        return FileOwner::Dayscape;
    return FileOwner::User;
}

// Decides without touching the disk or the user manager; ArrangeSessionJob carries the plan out.
// With a user manager and no files yet, a wanted job gives three files to write, a reload and the
// timer to enable. Turned off again, it gives two units to disable, three files to remove and a
// reload.
StartupPlan PlanStartup(SessionJob job, bool wanted, const JobLaunch& launch, const StartupSession& session,
                        const std::vector<FoundFile>& found) {
    StartupPlan plan;
    const std::optional<std::string> entry = AutostartEntryText(job, launch);
    const std::optional<std::string> service = ServiceText(job, launch);
    // Files of an earlier, sound name stay rather than go without a replacement.
    plan.unsafeName = wanted && (!entry || !service);
    if (plan.unsafeName)
        return plan;

    auto foundOf = [&](const StartupFile& file) {
        for (const FoundFile& f : found) {
            if (f.file.place == file.place && f.file.name == file.name)
                return f;
        }
        return FoundFile{file, std::nullopt, false};
    };
    const FoundFile serviceNow = foundOf(ServiceOf(job));
    const FoundFile timerNow = foundOf(TimerOf(job));
    // Without a user manager, units left by a session that had one are kept current for its return.
    const bool unitsWanted =
        wanted && (session.userManager || OwnerOf(serviceNow.file, serviceNow.text) == FileOwner::Dayscape ||
                   OwnerOf(timerNow.file, timerNow.text) == FileOwner::Dayscape);

    // A text here means the file should exist with exactly that content; none means it should not
    // exist.
    const std::array<std::pair<FoundFile, std::optional<std::string>>, 3> files{{
        {foundOf(AutostartEntryOf(job)), wanted ? entry : std::nullopt},
        {serviceNow, unitsWanted ? service : std::nullopt},
        {timerNow, unitsWanted ? std::optional<std::string>(TimerText(job)) : std::nullopt},
    }};
    bool timerOurs = false;
    for (const auto& [now, text] : files) {
        const FileOwner owner = OwnerOf(now.file, now.text);
        const bool unit = now.file.place == StartupPlace::UserUnits;
        // A file of the user's under one of these names is passed over, and reported only when the
        // job wanted to write there. If it is the timer, timerOurs stays false and it is not
        // enabled either.
        if (owner == FileOwner::User) {
            if (text)
                plan.usersOwn.push_back(now.file);
            continue;
        }
        if (text) {
            // A missing file differs from any text and is written; one that already matches is
            // left alone and asks for no reload. The configuration is not compared here: a wanted
            // job takes over the files another configuration wrote.
            if (now.text != text) {
                plan.write.push_back({now.file, *text});
                plan.reload = plan.reload || unit;
            }
            // Set for an unchanged timer too, so each run enables it again, should it have been
            // disabled meanwhile or an earlier enable have failed.
            timerOurs = timerOurs || now.file.name == TimerOf(job).name;
        } else if (owner == FileOwner::Dayscape && belongsHere(now, launch)) {
            if (unit)
                plan.disable.push_back(now.file.name);
            plan.remove.push_back(now.file);
            plan.reload = plan.reload || unit;
        }
    }
    if (timerOurs && session.userManager)
        plan.enable.push_back(TimerOf(job).name);
    // Without a user manager there is nothing to reload, though kept units may still have been
    // written above.
    if (!session.userManager)
        plan.reload = false;
    return plan;
}

// Reads the job's three files, asks PlanStartup what to change and applies it in order: disable,
// remove, write, reload, enable. Returns whether everything asked for was done; a failed step is
// reported and the later ones still run, except that a failed write prevents the enabling.
bool ArrangeSessionJob(SessionStartup& startup, Reporter& reporter, SessionJob job, bool wanted,
                       const JobLaunch& launch) {
    std::vector<FoundFile> found;
    for (const StartupFile& file : {AutostartEntryOf(job), ServiceOf(job), TimerOf(job)}) {
        FoundFile f{file, std::nullopt, false};
        std::string text;
        if (startup.read(file.place, file.name, text)) {
            f.text = std::move(text);
            if (OwnerOf(file, f.text) == FileOwner::Dayscape) {
                const std::optional<std::vector<std::string>> words = commandOf(file, *f.text);
                // Only an absolute path can be judged gone. The older entry's bare "dayscape" is
                // looked up in PATH, so it never counts as gone here.
                f.programGone = words && words->front().rfind('/', 0) == 0 && !startup.programExists(words->front());
            }
        }
        found.push_back(std::move(f));
    }
    // A job that is off and has left nothing needs no word with the user manager: most quits.
    const bool anyOurs = std::any_of(found.begin(), found.end(),
                                     [](const FoundFile& f) { return OwnerOf(f.file, f.text) == FileOwner::Dayscape; });
    if (!wanted && !anyOurs)
        return true;
    const StartupSession session = startup.session();
    if (session.sandboxed) {
        if (wanted)
            reporter.tellOnce("dayscape: inside this sandbox the session's autostart entries and timers cannot be "
                              "written; the wallpaper and the reminder are only done by the window");
        // False even when the job is off: files of Dayscape's were found, but from inside the
        // sandbox they are not removed.
        return false;
    }
    const StartupPlan plan = PlanStartup(job, wanted, launch, session, found);

    bool done = true;
    if (plan.unsafeName) {
        reporter.tellOnce("dayscape: an autostart entry or a unit cannot carry the program's or a folder's name (a "
                          "control character, or a quote, backslash or % in the program's own path); nothing is "
                          "started with the session");
        done = false;
    }
    for (const StartupFile& file : plan.usersOwn)
        tellFile(reporter, file, "not written by Dayscape, left as it is");
    std::string error;
    // Comes before the removal, while the unit files still exist for the user manager to look up.
    if (!plan.disable.empty() && !startup.disable(plan.disable, error)) {
        reporter.tellOnce("dayscape: the user manager did not disable " + plan.disable.front() + ": " + error);
        done = false;
    }
    for (const StartupFile& file : plan.remove) {
        if (!startup.remove(file.place, file.name, error)) {
            tellFile(reporter, file, "cannot be removed: " + error);
            done = false;
        }
    }
    // Kept apart from done, because only a failed write holds back the enabling below; a failed
    // disable or removal does not.
    bool written = true;
    for (const StartupFileText& file : plan.write) {
        if (!startup.write(file.file.place, file.file.name, file.text, error)) {
            tellFile(reporter, file.file, "cannot be written: " + error);
            written = false;
        }
    }
    done = done && written;
    // Must follow the writes and removals and precede the enabling, so that the user manager knows
    // the units as they now are on disk.
    if (plan.reload && !startup.reload(error)) {
        reporter.tellOnce("dayscape: the user manager did not read the new units: " + error);
        done = false;
    }
    if (written && !plan.enable.empty() && !startup.enable(plan.enable, error)) {
        reporter.tellOnce("dayscape: the user manager did not enable " + plan.enable.front() + ": " + error);
        done = false;
    }
    return done;
}

// The counterpart of PlanStartup, which enables the timer only when there is a user manager:
// without one no timer fires at midnight, so an open window does the job itself.
bool WindowRunsJobAtMidnight(const StartupSession& session) { return !session.userManager; }

} // namespace dayscape
