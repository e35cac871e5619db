// SPDX-License-Identifier: GPL-3.0-or-later
// One note saved through the settings store, as the editor saves it: the tool the store's race
// measurements run against an editor or a sync tool writing the same file.
// Usage: dayscape_save_note CONFIG-DIR KEY VALUE; exit status 0 when the store reports the save done.

#include "platform/linux/IniProfile.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CONFIG-DIR KEY VALUE\n", argv[0]);
        return 2;
    }
    dayscape::IniProfileService profile(argv[1]);
    return profile.writePrivate("Rendez Vous", argv[2], argv[3], "Orbe.INI") ? 0 : 1;
}
