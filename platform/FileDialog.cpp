#include "FileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QAbstractFileIconProvider>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeView>
#include <algorithm>

namespace {

// The width header section `i` of `h` needs for its title, sort arrow included.
int sirkaTitulku(const QHeaderView* h, int i) {
    QStyleOptionHeader o;
    o.initFrom(h);
    o.orientation = Qt::Horizontal;
    o.section = i;
    o.text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    o.fontMetrics = h->viewport()->fontMetrics();
    o.sortIndicator = QStyleOptionHeader::SortDown;
    return h->style()->sizeFromContents(QStyle::CT_HeaderSection, &o, QSize(), h).width();
}

// The width a cell of `v` needs for `texty`, margins and grid included.
int sirkaBunek(const QAbstractItemView* v, const QStringList& texty) {
    const int okraje = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1) + 2;
    int w = 0;
    for (const QString& t : texty) w = std::max(w, v->fontMetrics().horizontalAdvance(t) + okraje);
    return w;
}

// Sizes as the file list writes them: the widest size and date it can show.
QStringList ukazkyVelikosti() {
    QStringList l;
    for (const QLocale& loc : {QLocale(), QLocale::system()}) l << loc.formattedDataSize(Q_INT64_C(1023) * 1023 * 1023 * 1023 / 100 * 99);
    return l;
}
QStringList ukazkyDatumu() {
    const QDateTime t(QDate(2028, 12, 28), QTime(23, 58, 58));
    return {QLocale().toString(t, QLocale::ShortFormat), QLocale::system().toString(t, QLocale::ShortFormat)};
}

// The program's own kinds by their extension, named as the filters of its dialogs name them.
struct DruhProgramu {
    const char* pripona;
    const char* nazev;
};
constexpr DruhProgramu kDruhyProgramu[] = {
    {"SCN", "Soubor dat"},          {"DRW", "Soubor pro vidometr"},    {"OTP", "Soubor výsledků zaměřování"},
    {"GEO", "Soubor geometrie"},    {"COL", "Soubor nastvení úrovní"}, {"SUM", "Soubor sumu"},
    {"xlsx", "Sešit Excelu"},
};

// The type column's text: the program's own kinds by their names (the system's type
// database knows *.scn as another program's scenes), any other file as the system knows it.
class NazvyDruhu : public QFileIconProvider {
public:
    QString type(const QFileInfo& i) const override {
        if (!i.isDir())
            for (const DruhProgramu& d : kDruhyProgramu)
                if (i.suffix().compare(QLatin1String(d.pripona), Qt::CaseInsensitive) == 0)
                    return QString::fromUtf8(d.nazev);
        return QFileIconProvider::type(i);
    }
};

// Kinds as the file list writes them: a folder's, the program's own, and the comments of
// other files' types as the system knows them.
QStringList ukazkyDruhu(const QFileDialog* d) {
    const auto* m = d->findChild<QFileSystemModel*>();
    const QAbstractFileIconProvider* p = m ? m->iconProvider() : nullptr;
    QStringList l;
    if (p) l << p->type(QFileInfo(QDir::tempPath()));
    for (const DruhProgramu& k : kDruhyProgramu) l << QString::fromUtf8(k.nazev);
    const QMimeDatabase db;
    for (const char* jmeno : {"x.A", "x.xml", "x.pdf", "x.txt", "x.ini"}) {
        const QMimeType t = db.mimeTypeForFile(QString::fromLatin1(jmeno), QMimeDatabase::MatchExtension);
        l << (t.comment().isEmpty() ? t.name() : t.comment());
    }
    return l;
}

// Widens the dialog, its list's columns and its side bar of places so that the titles
// name, size, type and date, a size and a date, and every place are shown whole; the
// dialog stays on its screen. Never narrows what is wider already (a user's size of a
// dialog shown again stays).
void prizpusob(QFileDialog* d) {
    auto* seznam = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* mista = d->findChild<QListView*>(QStringLiteral("sidebar"));
    auto* delic = d->findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!seznam || !seznam->model()) return;
    QHeaderView* h = seznam->header();
    int sloupce = 0;
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i)) continue;
        int potreba = sirkaTitulku(h, i);
        if (i == 1) potreba = std::max(potreba, sirkaBunek(seznam, ukazkyVelikosti()));
        if (i == 2) potreba = std::max(potreba, sirkaBunek(seznam, ukazkyDruhu(d)));
        if (i == 3) potreba = std::max(potreba, sirkaBunek(seznam, ukazkyDatumu()));
        potreba = std::max(potreba, h->sectionSize(i));
        h->resizeSection(i, potreba);
        sloupce += potreba;
    }
    const int naSeznam = sloupce + 2 * seznam->frameWidth() + seznam->verticalScrollBar()->sizeHint().width();
    const int pridatSeznamu = std::max(0, naSeznam - seznam->width());

    // The places as their list's items are drawn, icons included.
    int pridatMistum = 0;
    if (mista && mista->model() && mista->model()->rowCount() > 0) {
        const int naMista = mista->sizeHintForColumn(0) + 2 * mista->frameWidth() +
                            mista->verticalScrollBar()->sizeHint().width();
        pridatMistum = std::max(0, naMista - mista->width());
    }

    // As high as two thirds of its width, for a list of some length.
    const int sirka = d->width() + pridatSeznamu + pridatMistum;
    QSize s(sirka, std::max(d->height(), sirka * 2 / 3));
    const QScreen* obrazovka = d->parentWidget() ? d->parentWidget()->screen() : d->screen();
    if (obrazovka) s = s.boundedTo(obrazovka->availableGeometry().size() * 9 / 10);
    const int mistaPred = mista ? mista->width() : 0;
    d->resize(s);
    if (QLayout* l = d->layout()) l->activate();
    // The splitter gives the places what they need and the list the rest.
    if (delic && mista && delic->count() == 2) {
        const int m = mistaPred + pridatMistum;
        const QList<int> pred = delic->sizes();
        delic->setSizes({m, std::max(0, pred.value(0) + pred.value(1) - m)});
    }
}

// Fits the dialog each time it is shown, before the dialog centres itself on its parent,
// and keeps the names of its type column (made after the dialog's list, it outlives it).
class Prizpusobeni : public QObject {
public:
    explicit Prizpusobeni(QFileDialog* d) : QObject(d), d_(d) {
        setObjectName(QString::fromLatin1(kJmeno));
        d->installEventFilter(this);
        d->setIconProvider(&druhy_);
    }
    static constexpr const char* kJmeno = "prizpusobeniDialogu";
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == d_ && e->type() == QEvent::Show && !e->spontaneous()) prizpusob(d_);
        return false;
    }

private:
    QFileDialog* d_;
    NazvyDruhu druhy_;
};

}  // namespace

void prepareFileDialog(QFileDialog* d) {
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    QObject::connect(d, &QDialog::finished, d, [d] {
        for (QCompleter* c : d->findChildren<QCompleter*>())
            if (QAbstractItemView* p = c->popup(); p && p->isVisible()) p->hide();
    });
    if (!d->findChild<QObject*>(QString::fromLatin1(Prizpusobeni::kJmeno), Qt::FindDirectChildrenOnly))
        new Prizpusobeni(d);
}

QString runFreshFileDialog(QFileDialog* vzor, const QStringList& filtry) {
    QFileDialog d(vzor->parentWidget());
    d.setObjectName(vzor->objectName());
    d.setAcceptMode(vzor->acceptMode());
    d.setFileMode(vzor->fileMode());
    d.setOptions(vzor->options());
    prepareFileDialog(&d);
    d.setDirectory(vzor->directory());
    d.setNameFilters(filtry);
    const bool ok = d.exec() == QDialog::Accepted && d.selectedFiles().size() == 1;
    vzor->setDirectory(d.directory());
    return ok ? d.selectedFiles().constFirst() : QString();
}
