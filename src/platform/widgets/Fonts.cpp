// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/Fonts.h"

#include <QString>
#include <QStringList>

namespace dayscape::qt {

namespace {
// "Courier New" and "Liberation Mono" share their advance widths, so the yearly grid keeps its
// columns; "MS Sans Serif" was a bitmap font, and Liberation Sans is the closest clean outline face.
constexpr const char* MonoFace = "Liberation Mono";
constexpr const char* SansFace = "Liberation Sans";
} // namespace

void installFontSubstitutions() {
    QFont::insertSubstitutions(
        QStringLiteral("Courier New"),
        QStringList{QString::fromLatin1(MonoFace), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    QFont::insertSubstitutions(QStringLiteral("Courier"),
                               QStringList{QString::fromLatin1(MonoFace), QStringLiteral("Monospace")});
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        QStringList{QString::fromLatin1(SansFace), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
}

QFont fontFor(const FontSpec& spec, double points) {
    // The families are set explicitly so that the choice does not depend on the font aliases of the
    // machine.
    QString family = spec.name.empty() ? QStringLiteral("MS Sans Serif")
                                       : QString::fromUtf8(spec.name.data(), qsizetype(spec.name.size()));
    const QStringList substitutes = QFont::substitutes(family);
    QFont font(substitutes.isEmpty() ? family : substitutes.first());
    if (!substitutes.isEmpty())
        font.setFamilies(substitutes);
    const bool fixedPitch = family.contains(QStringLiteral("Courier"), Qt::CaseInsensitive);
    font.setStyleHint(fixedPitch ? QFont::Monospace : QFont::SansSerif);
    font.setFixedPitch(fixedPitch);
    font.setPointSizeF(points > 0 ? points : (spec.points > 0 ? spec.points : DefaultFontPoints));
    font.setBold(spec.bold);
    // The layout was measured with unhinted metrics at 96 dpi; full hinting would widen small texts.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace dayscape::qt
