/*
 * Registers, in Qt's process-wide font substitution table, a Liberation face for each Windows
 * family the layouts name, so text set there is drawn with metric-compatible fonts.
 */
#include "platform/fonts/Fonts.h"

#include <QFont>

namespace fonts {

void InstallSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
}

}  // namespace fonts
