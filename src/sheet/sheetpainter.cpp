/*
 * Draws a CommissioningSheet on a paged device and wraps it as an A4 PDF. Layout first turns the
 * sheet into a flat list of Rows; each row holds its measured height and a drawing function that
 * captures its texts, fonts and widths. paginate then gives each row a page and a y offset.
 * PaintCommissioningSheet replays the rows page by page, draws the routing table's header again on
 * any page that begins inside the table, and adds a footer with the hash and "page n of m".
 * Heights are measured with the same painter that later draws, so the measured and drawn layouts
 * agree.
 */
#include "sheet/sheetpainter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <functional>
#include <numeric>

namespace knet7 {

namespace {

// At 300 dots per inch, one millimetre is about 11.8 dots (300 / 25.4).
constexpr int kResolution = 300; // dots per inch of the PDF's drawing
const QString kFamily = QStringLiteral("DejaVu Sans");
const QColor kRule(150, 150, 150);
const QColor kCaption(70, 70, 70);
const QColor kBand(232, 236, 242);

// All sheet text uses one family. Sizes are given in points, and bold is used for values, headings
// and the table header.
QFont font(qreal points, bool bold = false) {
    QFont f(kFamily);
    f.setPointSizeF(points);
    f.setBold(bold);
    // No ligatures: "fi" and "ff" stay two letters, so the text taken out of the PDF reads
    // as it was written (a search for "Verification" finds it).
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    return f;
}

// One band of the page: its height, and how it draws itself at a height of the page.
struct Row {
    qreal height = 0;
    // Receives the y of the row's top on its page. The x range always runs from 0 to the layout
    // width.
    std::function<void(QPainter&, qreal y)> draw;
    bool tableRow = false;     // a row of the routing table: its header comes again on a new page
    bool keepWithNext = false; // a heading: never alone at the foot of a page
};

// Rows are collected in the order the methods are called, and paginate reads them only after all
// rows are in. header_ and headerHeight_ belong to the last table added; PaintCommissioningSheet
// adds at most one table.
class Layout {
public:
    // mm_ converts millimetres at the device's logical DPI. For example, at 300 dpi mm(8) is about
    // 94.5 dots.
    Layout(QPainter& painter, qreal width) : p_(painter), width_(width) {
        // Millimetres in the device's dots.
        mm_ = p_.device()->logicalDpiX() / 25.4;
    }

    qreal mm(qreal v) const { return v * mm_; }

    // The height `text` takes in `font` within `width`, wrapped at words.
    qreal textHeight(const QFont& f, qreal width, const QString& text) const {
        p_.setFont(f);
        // The text is measured in a box 1e6 high so the result is never clipped. The result is at
        // least one line high, so an empty value still takes a line.
        const QRectF r = p_.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
        return std::max(r.height(), QFontMetricsF(f, p_.device()).height());
    }

    void title(const QString& text, const QString& sub) {
        const QFont big = font(15, true);
        const QFont small = font(9);
        // The title row's height is the title's wrapped height, plus the subtitle's, plus 3 mm.
        // The draw call places the subtitle directly below the title's measured height.
        const qreal h = textHeight(big, width_, text) + textHeight(small, width_, sub) + mm(3);
        // The drawing lambdas capture texts and fonts by value, and capture this for width_ and
        // textHeight, so the Layout must outlive the drawing; in PaintCommissioningSheet it does.
        rows_.push_back({h, [=, this](QPainter& p, qreal y) {
                             p.setFont(big);
                             p.setPen(Qt::black);
                             const qreal t = textHeight(big, width_, text);
                             p.drawText(QRectF(0, y, width_, t), Qt::TextWordWrap, text);
                             p.setFont(small);
                             p.setPen(kCaption);
                             p.drawText(QRectF(0, y + t, width_, h), Qt::TextWordWrap, sub);
                         }});
    }

    void heading(const QString& text) {
        const QFont f = font(10.5, true);
        const qreal h = textHeight(f, width_, text) + mm(3);
        rows_.push_back({h,
                         [=, this](QPainter& p, qreal y) {
                             p.setFont(f);
                             p.setPen(Qt::black);
                             // The heading text sits 2 mm below the row's top, and its rule 0.3 mm
                             // above the row's bottom. keepWithNext is set so paginate also
                             // reserves room for the row that follows.
                             const qreal top = y + mm(2);
                             p.drawText(QRectF(0, top, width_, h), text);
                             p.setPen(QPen(kRule, mm(0.2)));
                             p.drawLine(QPointF(0, y + h - mm(0.3)),
                                        QPointF(width_, y + h - mm(0.3)));
                         },
                         false, true});
    }

    // Caption and value pairs in `columns` columns, filled row by row.
    void grid(const QList<SheetLine>& lines, int columns, qreal captionShare) {
        const QFont caption = font(8.5);
        const QFont value = font(8.5, true);
        const qreal gap = mm(4);
        // For example, with a width of 180 mm, 2 columns and a 4 mm gap, each column is 88 mm. A
        // captionShare of 0.38 then gives a 33.44 mm caption and a 88 − 33.44 − 1.5 = 53.06 mm
        // value.
        const qreal column = (width_ - gap * (columns - 1)) / columns;
        const qreal captionWidth = column * captionShare;
        const qreal valueWidth = column - captionWidth - mm(1.5);
        // Each row takes up to `columns` lines, and the last row may be short. The row height is
        // the tallest wrapped caption or value plus 0.8 mm.
        for (qsizetype i = 0; i < lines.size(); i += columns) {
            const QList<SheetLine> cells = lines.mid(i, columns);
            qreal h = 0;
            for (const SheetLine& c : cells)
                h = std::max({h, textHeight(caption, captionWidth, c.caption),
                              textHeight(value, valueWidth, c.value)});
            h += mm(0.8);
            rows_.push_back({h, [=, this](QPainter& p, qreal y) {
                                 for (int k = 0; k < cells.size(); ++k) {
                                     const qreal x = k * (column + gap);
                                     p.setFont(caption);
                                     p.setPen(kCaption);
                                     p.drawText(QRectF(x, y, captionWidth, h), Qt::TextWordWrap,
                                                cells[k].caption);
                                     p.setFont(value);
                                     p.setPen(Qt::black);
                                     p.drawText(
                                         QRectF(x + captionWidth + mm(1.5), y, valueWidth, h),
                                         Qt::TextWordWrap, cells[k].value);
                                 }
                             }});
        }
    }

    void table(const QStringList& columns, const QList<QStringList>& rows) {
        const QFont head = font(8, true);
        const QFont cell = font(8);
        // Every table row has the same height: one line of the cell font plus 1 mm. Table cells
        // are not wrapped.
        const qreal h = QFontMetricsF(cell, p_.device()).height() + mm(1);
        // Each column as wide as its header and its widest cell; the room left is shared
        // as before, Node and System Code taking more than the digipeaters and the target.
        // A header longer in another language so takes its room from the narrow numbers.
        const QFontMetricsF headMetrics(head, p_.device());
        const QFontMetricsF cellMetrics(cell, p_.device());
        QList<qreal> widths;
        QList<qreal> shares;
        qreal needed = 0;
        // A column's natural width is the widest of its header and its cells, plus 2 mm. Rows too
        // short to have the column are skipped.
        for (int c = 0; c < columns.size(); ++c) {
            qreal width = headMetrics.horizontalAdvance(columns[c]);
            for (const QStringList& row : rows)
                if (c < row.size())
                    width = std::max(width, cellMetrics.horizontalAdvance(row[c]));
            widths << width + mm(2);
            shares << (c < 2 ? 1.6 : 1.0);
            needed += widths.last();
        }
        const qreal shareSum = std::accumulate(shares.cbegin(), shares.cend(), qreal(0));
        // When the natural widths fit, the spare width is shared by weight. With 11 columns the
        // weights sum to 12.2, so 61 mm of spare width gives Node 8 mm more and each D column 5 mm
        // more. Otherwise every column is scaled by width_ / needed.
        for (int c = 0; c < columns.size(); ++c)
            widths[c] = needed <= width_ ? widths[c] + (width_ - needed) * shares[c] / shareSum
                                         : widths[c] * width_ / needed;
        const auto drawRow = [=, this](QPainter& p, qreal y, const QStringList& texts, bool header,
                                       bool shaded) {
            if (shaded)
                p.fillRect(QRectF(0, y, width_, h), kBand);
            p.setFont(header ? head : cell);
            p.setPen(Qt::black);
            qreal x = 0;
            for (int c = 0; c < texts.size(); ++c) {
                // Each cell is right-aligned and vertically centred, ending 1 mm short of its
                // column's right edge.
                p.drawText(QRectF(x, y, widths[c] - mm(1), h), Qt::AlignRight | Qt::AlignVCenter,
                           texts[c]);
                x += widths[c];
            }
        };
        // header_ is kept so a page that starts inside the table can redraw the header at y 0;
        // headerHeight_ is the room paginate leaves for it.
        header_ = [=](QPainter& p, qreal y) { drawRow(p, y, columns, true, false); };
        headerHeight_ = h;
        // The header is also the table's first row and is kept with the first data row, so it
        // never ends a page alone.
        rows_.push_back(
            {h, [=](QPainter& p, qreal y) { drawRow(p, y, columns, true, false); }, false, true});
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QStringList texts = rows[i];
            // Odd-indexed data rows are shaded, so the bands alternate starting with the second
            // data row.
            const bool shaded = i % 2 == 1;
            rows_.push_back(
                {h, [=](QPainter& p, qreal y) { drawRow(p, y, texts, false, shaded); }, true});
        }
    }

    void space(qreal millimetres) {
        rows_.push_back({mm(millimetres), [](QPainter&, qreal) {}});
    }

    // Places the rows on pages of `height`; each page a list of (row, y). A table row at
    // the top of a page gets the table's header drawn above it.
    QList<QList<std::pair<int, qreal>>> paginate(qreal height) const {
        // Starts with one page, so even an empty list of rows yields one page.
        QList<QList<std::pair<int, qreal>>> pages(1);
        qreal y = 0;
        for (int i = 0; i < int(rows_.size()); ++i) {
            qreal need = rows_[i].height;
            // A heading adds the next row's height to `need` only for the fit check; y then
            // advances by the heading's own height.
            if (rows_[i].keepWithNext && i + 1 < int(rows_.size()))
                need += rows_[i + 1].height;
            // A row moves to a new page only when the current page already holds something (y >
            // 0). A row taller than the page therefore still takes a page of its own. For example,
            // with a height of 1000, y at 950, and a heading of 60 followed by a row of 40, need
            // is 100, so the heading goes to a new page.
            if (y > 0 && y + need > height) {
                pages.append(QList<std::pair<int, qreal>>());
                y = rows_[i].tableRow ? headerHeight_ : 0;
            }
            pages.back().append({i, y});
            y += rows_[i].height;
        }
        return pages;
    }

    void drawRow(QPainter& p, int index, qreal y) const { rows_[size_t(index)].draw(p, y); }
    bool tableRow(int index) const { return rows_[size_t(index)].tableRow; }
    void drawTableHeader(QPainter& p) const {
        if (header_)
            header_(p, 0);
    }

private:
    QPainter& p_;
    qreal width_;
    qreal mm_ = 1;
    std::vector<Row> rows_;
    std::function<void(QPainter&, qreal)> header_;
    qreal headerHeight_ = 0;
};

} // namespace

int PaintCommissioningSheet(QPagedPaintDevice& device, const CommissioningSheet& sheet) {
    QPainter painter(&device);
    if (!painter.isActive())
        return 0;
    // Width and height are in device dots, inside the page margins. The bottom 8 mm of each page
    // is kept for the footer.
    const qreal width = device.width();
    Layout layout(painter, width);
    const qreal footer = layout.mm(8);
    const qreal height = device.height() - footer;

    // The subtitle joins the Label, Own Address and System Code lines, found by their captions,
    // separated by " · ".
    QString sub;
    for (const SheetLine& l : sheet.identity)
        if (l.caption == QLatin1String("Label") || l.caption == QLatin1String("Own Address") ||
            l.caption == QLatin1String("System Code"))
            sub += (sub.isEmpty() ? QString() : QStringLiteral(" · ")) + l.caption +
                   QLatin1Char(' ') + l.value;
    layout.title(sheet.title, sub);
    layout.heading(QCoreApplication::translate("CommissioningSheet", "Unit"));
    layout.grid(sheet.identity, 2, 0.38);
    layout.heading(QCoreApplication::translate("CommissioningSheet", "Channels"));
    layout.grid(sheet.channels, 1, 0.2);
    for (const SheetSection& s : sheet.settings) {
        if (s.lines.isEmpty())
            continue;
        layout.heading(s.title);
        layout.grid(s.lines, 2, 0.6);
    }
    layout.heading(QCoreApplication::translate("CommissioningSheet", "Verification"));
    layout.grid(sheet.verification, 1, 0.2);
    layout.heading(
        sheet.routes.isEmpty()
            ? QCoreApplication::translate("CommissioningSheet", "Routing table: no entries")
            : QCoreApplication::translate("CommissioningSheet", "Routing table: %1 entries")
                  .arg(sheet.routes.size()));
    if (!sheet.routes.isEmpty())
        layout.table(sheet.routeColumns, sheet.routes);

    // All pages are laid out before drawing starts, because each footer needs the total page
    // count.
    const auto pages = layout.paginate(height);
    for (int n = 0; n < pages.size(); ++n) {
        if (n > 0)
            device.newPage();
        // When a page starts with a table row, the header is drawn at the top; paginate placed
        // that row at headerHeight_, below the header.
        if (!pages[n].isEmpty() && layout.tableRow(pages[n].first().first))
            layout.drawTableHeader(painter);
        for (const auto& [row, y] : pages[n])
            layout.drawRow(painter, row, y);
        painter.setFont(font(7));
        painter.setPen(kCaption);
        // The footer box starts 3 mm into the reserved strip. The hash is drawn at its left and
        // the page number at its right, in the same rectangle.
        const QRectF foot(0, device.height() - footer + layout.mm(3), width, footer);
        painter.drawText(foot, Qt::AlignLeft, QStringLiteral("SHA-256 ") + sheet.sha256);
        painter.drawText(foot, Qt::AlignRight,
                         QCoreApplication::translate("CommissioningSheet", "page %1 of %2")
                             .arg(n + 1)
                             .arg(pages.size()));
    }
    painter.end();
    // Returns the number of pages drawn, or 0 when the painter could not start on the device.
    return int(pages.size());
}

QByteArray CommissioningSheetPdf(const CommissioningSheet& sheet) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer's scope ends before buffer.data() is read, so the writer is gone by the time
        // the bytes are taken.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kResolution);
        pdf.setTitle(sheet.title);
        pdf.setCreator(QStringLiteral("Radiomodem Configurator"));
        // The margins are 15 mm left, 14 mm top, 15 mm right and 12 mm bottom, which leaves a
        // drawing area of 180 mm by 271 mm, about 2126 dots wide at 300 dpi.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 14, 15, 12), QPageLayout::Millimeter));
        PaintCommissioningSheet(pdf, sheet);
    }
    return buffer.data();
}

FileResult SaveCommissioningSheet(const QString& path, const CommissioningSheet& sheet,
                                  bool ownerOnly) {
    // The whole PDF is built in memory first, and then written in one piece through SaveWholeFile
    // with ownerOnly passed on.
    return SaveWholeFile(path, CommissioningSheetPdf(sheet), ownerOnly);
}

} // namespace knet7
