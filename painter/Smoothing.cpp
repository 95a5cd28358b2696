/*
 * Maps blend spaces to names and back through one table, so the two directions cannot disagree.
 */
#include "painter/Smoothing.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<BlendSpace, const char *>, 3> BlendSpaceNames = {{
    {BlendSpace::Srgb, "srgb"},
    {BlendSpace::Linear, "linear"},
    {BlendSpace::OkLab, "oklab"},
}};

} // namespace

QString BlendSpaceName(BlendSpace space)
{
    for (const auto &[named, name] : BlendSpaceNames) {
        if (named == space)
            return QLatin1String(name);
    }
    // Each enumerator has a table entry; a new one without it would get here, which is undefined
    // behaviour in release builds.
    Q_UNREACHABLE();
    return QString();
}

std::optional<BlendSpace> BlendSpaceNamed(const QString &name)
{
    for (const auto &[space, spaceName] : BlendSpaceNames) {
        if (name.compare(QLatin1String(spaceName), Qt::CaseInsensitive) == 0)
            return space;
    }
    return std::nullopt;
}
