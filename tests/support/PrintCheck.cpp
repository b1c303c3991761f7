/*
 * Checks the layout a printer device recorded, and sets the page and message language the next
 * print uses. printFaults makes two passes over the drawn items: the first flags anything off the
 * printable page and finds each page's lowest rule. The second flags body text reaching below that
 * rule and groups texts by page, after which every pair on a page is tested for overlap and
 * spacing.
 */
#include "support/PrintCheck.h"

#include "core/AppSettings.h"
#include "core/Messages.h"
#include "platform/PrinterDevice.h"

#include <QMap>
#include <QPrinter>
#include <cmath>
#include <algorithm>

namespace {
// Tolerance in millimetres for every comparison, so that rounding in the recorded rectangles does
// not count as a fault.
constexpr double kEps = 0.01;
// A point is 1/72 inch, so one point is 25.4 / 72, about 0.353 mm.
constexpr double kMmPerPoint = 25.4 / 72;

QString describe(const platform::PrinterDevice::Drawn &d)
{
    return QStringLiteral("page %1 \"%2\" at %3,%4 to %5,%6")
        .arg(d.page)
        .arg(d.rule ? QStringLiteral("<rule>") : d.text)
        .arg(d.rect.left(), 0, 'f', 2)
        .arg(d.rect.top(), 0, 'f', 2)
        .arg(d.rect.right(), 0, 'f', 2)
        .arg(d.rect.bottom(), 0, 'f', 2);
}
} // namespace

QStringList printFaults(const platform::PrinterDevice &printer)
{
    using Drawn = platform::PrinterDevice::Drawn;
    QStringList faults;
    const QSizeF page = printer.printableSizeMm();
    QMap<int, double> footer;
    for (const Drawn &d : printer.drawn()) {
        if (d.rect.left() < -kEps || d.rect.top() < -kEps || d.rect.right() > page.width() + kEps
            || d.rect.bottom() > page.height() + kEps)
            faults << QStringLiteral("off the page: ") + describe(d);
        if (d.rule)
            footer[d.page] = std::max(footer.value(d.page, 0.0), d.rect.top());
    }
    QMap<int, QList<Drawn>> pages;
    for (const Drawn &d : printer.drawn()) {
        if (d.rule || d.text.isEmpty())
            continue;
        pages[d.page].append(d);
        // Bold italic text whose top lies on the rule counts as the footer's own and is exempt
        // from the rule check.
        const bool footerText = d.bold && d.italic && std::abs(d.rect.top() - footer.value(d.page)) < kEps;
        if (!footerText && d.rect.bottom() > footer.value(d.page) + kEps)
            faults << QStringLiteral("on or below the footer rule: ") + describe(d);
    }
    // Every text whole and apart: no two boxes of a page share any part, on one line or on two,
    // and two side by side on a line stand a blank apart.
    for (const QList<Drawn> &texts : std::as_const(pages)) {
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i].rect.intersected(texts[j].rect);
                if (both.width() > kEps && both.height() > kEps) {
                    faults << QStringLiteral("overlap: ") + describe(texts[i]) + QStringLiteral(" / ")
                                  + describe(texts[j]);
                    // An overlapping pair is reported once and not tested again for spacing.
                    continue;
                }
                const bool sameLine = std::abs(texts[i].rect.top() - texts[j].rect.top()) < kEps;
                // Equal left edges take texts[i] as the left one; the address comparison then
                // takes the other as the right one.
                const Drawn &left = texts[i].rect.left() <= texts[j].rect.left() ? texts[i] : texts[j];
                const Drawn &right = &left == &texts[i] ? texts[j] : texts[i];
                // Example: texts of 10 pt and 12 pt need 12 / 2 × 0.353, about 2.12 mm, between
                // the left one's right edge and the right one's left edge.
                const double blank = std::max(left.pointSize, right.pointSize) / 2 * kMmPerPoint;
                if (sameLine && right.rect.left() - left.rect.right() < blank - kEps)
                    faults << QStringLiteral("less than a blank apart: ") + describe(left) + QStringLiteral(" / ")
                                  + describe(right);
            }
    }
    return faults;
}

QList<OfficePage> officePages()
{
    return {{QStringLiteral("A4 portrait"), QPageSize::A4, QPageLayout::Portrait},
            {QStringLiteral("A4 landscape"), QPageSize::A4, QPageLayout::Landscape},
            {QStringLiteral("Letter portrait"), QPageSize::Letter, QPageLayout::Portrait},
            {QStringLiteral("Letter landscape"), QPageSize::Letter, QPageLayout::Landscape}};
}

void usePage(platform::PrinterDevice &printer, const OfficePage &page)
{
    printer.printer()->setPageSize(QPageSize(page.size));
    printer.printer()->setPageOrientation(page.orientation);
}

void useLanguage(int language)
{
    gLanguage = language;
    // The offset is derived from the language, keeping the two globals in step.
    gLangOffset = core::settings::languageOffsetFor(language);
}
