/*
 * Looks in a function-local cache first; on a miss it measures the text, paints it onto a
 * transparent pixmap and stores that for later calls.
 */
#include "core/widgets/emoji_pixmap.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

QPixmap emoji_pixmap(const QString& emoji, const QFont& font) {
    const qreal ratio = qMax<qreal>(1.0, qApp->devicePixelRatio());
    // A handful of emoji in two or three fonts: the pictures live as long as
    // the program.
    static QHash<QString, QPixmap> drawn;
    // The ratio is in the key, so a changed scaling draws a new picture instead of reusing one of
    // the wrong resolution.
    const QString key = emoji + QChar(u'\n') + font.key() + QChar(u'\n') + QString::number(ratio);
    if (auto found = drawn.constFind(key); found != drawn.cend()) return *found;

    const QFontMetrics metrics(font);
    const QSize size(qMax(1, metrics.horizontalAdvance(emoji)), qMax(1, metrics.height()));
    // At ratio 2, a 20 by 16 text gets 40 by 32 pixels, still painted in 20 by 16 units.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, emoji);
    painter.end();
    drawn.insert(key, picture);
    return picture;
}
