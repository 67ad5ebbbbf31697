// Draws the program's images once: assets/app_icon.png (256 x 256, the splash
// icon), assets/logo.png (the sidebar logo, for the dark sidebar) and
// assets/app.ico (the window icon: PNG images of several sizes in one ICO).
// Not part of the build; run by hand when the images need to change:
//
//   g++ -std=c++20 -fPIC make_assets.cpp -o /tmp/make_assets \
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make_assets <repository>/assets
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor BLUE("#2563eb");
const QColor BLUE_DARK("#1d4ed8");
const QColor BLUE_LIGHT("#3b82f6");
const QColor NAVY("#0f172a");

// The mark: a white house with a keyhole door on a blue rounded square,
// drawn into `box` (a square) at any size.
void draw_mark(QPainter& p, const QRectF& box) {
    const double s = box.width();
    auto at = [&](double x, double y) { return QPointF(box.left() + x * s, box.top() + y * s); };

    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath tile;
    tile.addRoundedRect(box.adjusted(s * 0.02, s * 0.02, -s * 0.02, -s * 0.02), s * 0.22, s * 0.22);
    QLinearGradient fill(at(0, 0), at(0, 1));
    fill.setColorAt(0, BLUE_LIGHT);
    fill.setColorAt(0.55, BLUE);
    fill.setColorAt(1, BLUE_DARK);
    p.fillPath(tile, fill);

    // House: roof and body as one outline, with the chimney.
    QPainterPath house;
    house.moveTo(at(0.50, 0.19));
    house.lineTo(at(0.83, 0.47));
    house.lineTo(at(0.75, 0.47));
    house.lineTo(at(0.75, 0.80));
    house.lineTo(at(0.25, 0.80));
    house.lineTo(at(0.25, 0.47));
    house.lineTo(at(0.17, 0.47));
    house.closeSubpath();
    QPainterPath chimney;
    chimney.addRect(QRectF(at(0.63, 0.24), at(0.70, 0.38)));
    house = house.united(chimney);
    p.fillPath(house, Qt::white);

    // Keyhole door: a round head over a tapering foot, in the tile's blue.
    QPainterPath keyhole;
    const QPointF head = at(0.50, 0.56);
    keyhole.addEllipse(head, s * 0.075, s * 0.075);
    QPainterPath foot;
    foot.moveTo(at(0.465, 0.58));
    foot.lineTo(at(0.535, 0.58));
    foot.lineTo(at(0.565, 0.74));
    foot.lineTo(at(0.435, 0.74));
    foot.closeSubpath();
    keyhole = keyhole.united(foot);
    p.fillPath(keyhole, BLUE_DARK);
    p.restore();
}

QImage icon_image(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    draw_mark(p, QRectF(0, 0, size, size));
    p.end();
    return image;
}

// The sidebar logo: the mark over the two-colour name, on transparency so it
// sits on the dark sidebar.
QImage logo_image() {
    const int width = 200;
    const int height = 130;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw_mark(p, QRectF((width - 76) / 2.0, 4, 76, 76));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(30);
    p.setFont(font);
    const QString first = QStringLiteral("Zelva");
    const QString last = QStringLiteral("nor");
    const QFontMetricsF metrics(font);
    const double total = metrics.horizontalAdvance(first + last);
    const double x = (width - total) / 2.0;
    const double baseline = 116;
    p.setPen(Qt::white);
    p.drawText(QPointF(x, baseline), first);
    p.setPen(BLUE_LIGHT);
    p.drawText(QPointF(x + metrics.horizontalAdvance(first), baseline), last);
    p.end();
    return image;
}

QByteArray png_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An ICO file whose entries are PNG images (read by Windows Vista and later
// and by Qt): a 6-byte header, a 16-byte entry per image, then the PNG data.
bool write_ico(const QString& path, const QList<int>& sizes) {
    QList<QByteArray> images;
    for (int size : sizes)
        images.append(png_bytes(icon_image(size)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(sizes.size());
    quint32 offset = 6 + 16 * sizes.size();
    for (int i = 0; i < sizes.size(); ++i) {
        const quint8 edge = sizes[i] >= 256 ? 0 : quint8(sizes[i]);  // 0 stands for 256
        out << edge << edge << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(images[i].size()) << offset;
        offset += images[i].size();
    }
    for (const QByteArray& image : images)
        out.writeRawData(image.constData(), int(image.size()));
    return out.status() == QDataStream::Ok;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_assets <assets folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = icon_image(256).save(folder.filePath("app_icon.png"), "PNG");
    ok = logo_image().save(folder.filePath("logo.png"), "PNG") && ok;
    ok = write_ico(folder.filePath("app.ico"), {16, 24, 32, 48, 64, 128, 256}) && ok;
    return ok ? 0 : 1;
}
