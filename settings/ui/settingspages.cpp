// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/settingspages.h"

#include "document/document.h"
#include "settings/modelchange.h"
#include "settings/ui/vfogridmodel.h"
#include "editor/ui/notefont.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSlider>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace tqm4 {

namespace {
// Keeps the last column of a grid at least `minimum` wide and as wide as the rest of the
// viewport, whenever the viewport changes its size (a scroll bar shown or hidden too).
class NoteColumnFit : public QObject {
public:
    // The viewport owns the object, so it goes with the grid. The constructor does not install the
    // filter; the caller has to do that on the viewport.
    NoteColumnFit(QTableView *grid, int minimum)
        : QObject(grid->viewport()), m_grid(grid), m_viewport(grid->viewport()), m_minimum(minimum)
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the viewport's own size is looked at (nothing of the grid while it goes).
        if (watched == m_viewport && event->type() == QEvent::Resize) {
            // The width is worked out from the other columns at each resize, so it also takes in
            // columns the user has dragged wider or narrower.
            const int last = m_grid->model()->columnCount() - 1;
            int others = 0;
            for (int c = 0; c < last; ++c)
                others += m_grid->columnWidth(c);
            // With a minimum of 60 and other columns of 420 in total, a viewport of 500 gives 80.
            // A viewport of 450 would leave 30, so the minimum of 60 holds and the grid scrolls
            // sideways.
            const int width = qMax(m_minimum, m_grid->viewport()->width() - others);
            // A new column width can show or hide a scroll bar and so resize the viewport again;
            // leaving an equal width alone lets that settle.
            if (m_grid->columnWidth(last) != width)
                m_grid->setColumnWidth(last, width);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_grid;
    // Kept apart from the grid so that the test at the top of eventFilter compares plain pointers
    // and calls nothing on the grid.
    QObject *m_viewport;
    int m_minimum;
};

// Enter and F2 on a grid: `open` runs with the current row, as a double-click does.
class OpenRowKeys : public QObject {
public:
    // Installs itself and belongs to the grid, so the creator need not keep the pointer.
    OpenRowKeys(QTableView *grid, std::function<void(int row)> open)
        : QObject(grid), m_grid(grid), m_open(std::move(open))
    {
        grid->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_grid && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool open = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F2;
            // The Enter key of the number pad arrives with KeypadModifier set, which is masked out
            // so that it counts as a plain key. Combinations such as Ctrl+Enter or Shift+F2 go on
            // to the grid.
            if (open && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (m_grid->currentIndex().isValid())
                    m_open(m_grid->currentIndex().row());
                // The key is consumed even when there is no current row, so neither the grid nor a
                // parent widget acts on it.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_grid;
    std::function<void(int)> m_open;
};

// Row height of the VFO grid: the grid's own 240 twips, or the font's height if larger.
int gridRowHeight(const QWidget *w)
{
    // A twip is 1/1440 inch, so 240 twips are 16 pixels at 96 dpi. A font 15 pixels high needs 19
    // and then decides the height.
    return qMax(TwipsToPixels(240, w->logicalDpiY()), w->fontMetrics().height() + 4);
}

// Selects the item `id` of an exclusive group; with no such item, none is selected.
void selectItem(QButtonGroup *group, int id)
{
    if (QAbstractButton *b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // all buttons are cleared and then restored. The toggled signals still go out meanwhile, but
    // the pages' handlers ignore buttons that become unchecked.
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

// The pair of transfer buttons, "Write Settings" over "Read Settings", top right.
QVBoxLayout *transferButtons(QWidget *page, int n, QPushButton *&read, QPushButton *&write)
{
    // The buttons belong to the page and come back through the reference arguments. The returned
    // layout has no parent yet, so the caller must add it to the page's layout.
    write = new QPushButton(QStringLiteral("&Write Settings"), page);
    write->setObjectName(QStringLiteral("cmbTxData%1").arg(n));
    read = new QPushButton(QStringLiteral("&Read Settings"), page);
    read->setObjectName(QStringLiteral("cmbRxData%1").arg(n));
    // Both buttons get the width of the wider one, so they line up when stacked.
    const int width = qMax(write->sizeHint().width(), read->sizeHint().width()) + 16;
    write->setFixedWidth(width);
    read->setFixedWidth(width);
    auto *box = new QVBoxLayout;
    box->setSpacing(6);
    box->addWidget(write);
    box->addWidget(read);
    box->addStretch();
    return box;
}

} // namespace

// ---------------------------------------------------------------- "Settings 1"

Settings1Page::Settings1Page(Document &document, QWidget *parent)
    : QWidget(parent), m_document(document), m_image(document.image())
{
    // Model: items 0..3 in one row; items 4 and 5 exist but are never shown.
    auto *modelFrame = new QGroupBox(QStringLiteral("Model"), this);
    modelFrame->setObjectName(QStringLiteral("fraModel"));
    auto *modelRow = new QHBoxLayout(modelFrame);
    modelRow->setContentsMargins(8, 2, 8, 4);
    modelRow->setSpacing(14);
    m_modelGroup = new QButtonGroup(this);
    // The item number is also the button id and the value of the model field. The two hidden items
    // are real members of the group, so a model of 4 checks a button nobody sees and leaves the
    // four shown ones clear.
    for (int item = 0; item < ModelItemCount; ++item) {
        const QString caption = item == 5 ? QStringLiteral("TQ-P2 E") : ModelName(item);
        auto *button = new QRadioButton(caption, modelFrame);
        button->setObjectName(QStringLiteral("opbModel_%1").arg(item));
        m_modelGroup->addButton(button, item);
        if (item < ShownModelItemCount)
            modelRow->addWidget(button);
        else
            button->hide();
    }
    modelRow->addStretch();
    // Checked before the signal is connected, so the opening state is not sent to the document. It
    // matches the initial m_shownModel of 0.
    m_modelGroup->button(0)->setChecked(true);
    // A change toggles two buttons, the old one off and the new one on; only the second counts.
    // While m_showing is set the change comes from the settings and must not go back to the
    // document.
    connect(m_modelGroup, &QButtonGroup::idToggled, this, [this](int item, bool checked) {
        if (checked && !m_showing)
            modelItemChosen(item);
    });

    // Volume and squelch: a slider with its value on the right.
    auto makeSlider = [this](const QString &frameName, const QString &title,
                             const QString &sliderName, const QString &labelName, int max,
                             int tick, QAbstractSlider *&slider, QLabel *&label) {
        // Builds one framed slider and hands the slider and its label back through the reference
        // arguments. The callers connect valueChanged afterwards, so setting the range here writes
        // nothing.
        auto *frame = new QGroupBox(title, this);
        frame->setObjectName(frameName);
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(8, 2, 8, 4);
        auto *s = new QSlider(Qt::Horizontal, frame);
        s->setObjectName(sliderName);
        s->setRange(0, max);
        s->setPageStep(tick);
        s->setTickPosition(QSlider::NoTicks);
        label = new QLabel(QStringLiteral("0"), frame);
        label->setObjectName(labelName);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for three digits from the start, so the slider does not change its length when the
        // value goes from 9 to 10.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("000")));
        label->setFrameShape(QFrame::StyledPanel);
        label->setMargin(2);
        row->addWidget(s, 1);
        row->addWidget(label);
        slider = s;
        return frame;
    };
    QGroupBox *volumeFrame = makeSlider(QStringLiteral("fraVolume"), QStringLiteral("Volume"),
                                        QStringLiteral("Slider1"), QStringLiteral("lblVol"),
                                        50, 5, m_volume, m_volumeLabel);
    QGroupBox *squelchFrame = makeSlider(QStringLiteral("fraSquelch"), QStringLiteral("Squelch"),
                                         QStringLiteral("Slider2"), QStringLiteral("lblSql"),
                                         9, 1, m_squelch, m_squelchLabel);
    connect(m_volume, &QAbstractSlider::valueChanged, this, [this](int v) {
        sliderMoved(m_volumeLabel, &RadioSettings::volume, v);
    });
    connect(m_squelch, &QAbstractSlider::valueChanged, this, [this](int v) {
        sliderMoved(m_squelchLabel, &RadioSettings::squelch, v);
    });

    // The VFO grid.
    m_model = new VfoGridModel(m_image, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid2"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab go on to the next control; the arrow keys move between cells.
    m_grid->setTabKeyNavigation(false);
    // The grid owns this object, so no pointer is kept. The keys end in requestBand like a
    // double-click and meet the same checks.
    new OpenRowKeys(m_grid, [this](int band) { requestBand(band); });
    m_grid->setWordWrap(false);
    m_grid->setCornerButtonEnabled(false);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView *top = m_grid->horizontalHeader();
    QHeaderView *side = m_grid->verticalHeader();
    top->setSectionResizeMode(QHeaderView::Interactive);
    top->setHighlightSections(false);
    top->setDefaultAlignment(Qt::AlignCenter);
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setDefaultAlignment(Qt::AlignCenter);
    side->setHighlightSections(false);
    // The memory grid's narrow cell font, so that the grid's own widths hold its texts
    // and the note keeps its width in the fixed window.
    const QFont cells = GridFont(m_grid->font());
    // The font has to be set before the widths and row heights below are worked out, because they
    // are measured with the grid's font metrics.
    m_grid->setFont(cells);
    m_grid->horizontalHeader()->setFont(cells);
    m_grid->verticalHeader()->setFont(cells);
    // Widths: the grid's own, in twips, widened where this font needs more room.
    const int dpi = m_grid->logicalDpiX();
    // The cell margin on both sides plus two spare pixels: a style margin of 2 gives 2 * (2 + 1) +
    // 2 = 8.
    const int padding = 2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 2;
    for (int c = 0; c < FieldCount; ++c) {
        // Entry 0 of the width table belongs to the row header, so field c uses entry c + 1.
        int width = TwipsToPixels(VfoGridWidthsTwips[c + 1], dpi);
        for (const QString &text : VfoGridWidestTexts(c))
            width = qMax(width, m_grid->fontMetrics().horizontalAdvance(text) + padding);
        m_grid->setColumnWidth(c, width);
    }
    // The note gets at least its own width and takes the rest of the row up to the
    // scroll bar (the grid scrolls sideways when there is no room).
    m_grid->setColumnWidth(FieldNote, TwipsToPixels(VfoGridWidthsTwips[FieldNote + 1], dpi));
    // The filter resizes the model's last column but is given the minimum of FieldNote, so the
    // note has to stay the last column.
    m_grid->viewport()->installEventFilter(new NoteColumnFit(m_grid, TwipsToPixels(VfoGridWidthsTwips[FieldNote + 1], dpi)));
    // "13" is the highest band index, so the row header has room for two digits even if its own
    // width is too narrow in this font.
    side->setFixedWidth(qMax(TwipsToPixels(VfoGridWidthsTwips[0], dpi),
                             m_grid->fontMetrics().horizontalAdvance(QStringLiteral("13")) + padding));
    side->setDefaultSectionSize(gridRowHeight(m_grid));
    side->setMinimumSectionSize(gridRowHeight(m_grid));
    top->setFixedHeight(gridRowHeight(m_grid) + 2);
    // The height is exactly the header, all bands and the frame, so the rows fit without a
    // vertical scroll bar as long as no horizontal one takes room. With rows of 19 pixels and a
    // header of 21 that is 21 + 14 * 19 = 287 plus the frame. Header height and row size must be
    // set before this line.
    m_grid->setFixedHeight(top->height() + BandCount * side->defaultSectionSize()
                           + 2 * m_grid->frameWidth());
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { requestBand(index.row()); });
    // A double-click on the row header does not raise the view's doubleClicked signal, so it is
    // connected separately.
    connect(side, &QHeaderView::sectionDoubleClicked, this,
            [this](int band) { requestBand(band); });

    // Buttons.
    QVBoxLayout *buttons = transferButtons(this, 1, m_read, m_write);
    connect(m_read, &QPushButton::clicked, this, &Settings1Page::readSettingsRequested);
    connect(m_write, &QPushButton::clicked, this, &Settings1Page::writeSettingsRequested);

    // Layout: "Model" with the buttons to its right; "Volume" beside "Squelch"; the grid.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);
    layout->addWidget(modelFrame, 0, 0, 1, 2);
    layout->addLayout(buttons, 0, 2, 2, 1);
    layout->addWidget(volumeFrame, 1, 0);
    layout->addWidget(squelchFrame, 1, 1);
    layout->addWidget(m_grid, 2, 0, 1, 3);
    // The grid has a fixed height, so the empty row below it takes up any spare height of the
    // page.
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);

    connect(&m_document, &Document::settingsChanged, this, &Settings1Page::showSettings);
    // A change of one band redraws only its row; any other count refreshes the whole grid.
    connect(&m_document, &Document::vfoChanged, this, [this](int first, int count) {
        if (count == 1)
            updateVfoBand(first);
        else
            updateVfoData();
    });
}

void Settings1Page::showSettings()
{
    // Setting the controls below fires their change signals. With m_showing set the handlers do
    // not write to the document, and the previous value returns on every way out.
    QScopedValueRollback<bool> showing(m_showing, true);
    const RadioSettings &s = m_image.Settings;
    selectItem(m_modelGroup, s.model);
    m_volume->setValue(s.volume);
    // Read back from the slider because it limits the value to its range: a volume of 60 shows as
    // 50 on both. The text is set here as well because setValue sends no signal when the value
    // stays the same.
    m_volumeLabel->setText(QString::number(m_volume->value()));
    m_squelch->setValue(s.squelch);
    m_squelchLabel->setText(QString::number(m_squelch->value()));
    // The model change is costlier than the rest and is announced to others, so it runs only when
    // the model differs from the one shown last.
    if (s.model != m_shownModel)
        modelShown();
}

void Settings1Page::updateVfoData()
{
    m_model->refresh();
}

void Settings1Page::updateVfoBand(int band)
{
    m_model->refreshBand(band);
}

void Settings1Page::selectFirstVfoRow()
{
    // Sets the current cell, which the keys and editCurrentBand use, as well as the visible
    // selection of the whole row.
    const QModelIndex first = m_model->index(0, 0);
    m_grid->setCurrentIndex(first);
    m_grid->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect
                                                | QItemSelectionModel::Rows);
    m_grid->scrollToTop();
}

// The grid itself stays enabled, so it can still be scrolled during a transfer; m_locked makes
// requestBand refuse to open a band.
void Settings1Page::setLocked(bool locked)
{
    m_locked = locked;
    for (QAbstractButton *b : m_modelGroup->buttons())
        b->setEnabled(!locked);
    m_volume->setEnabled(!locked);
    m_squelch->setEnabled(!locked);
    m_read->setEnabled(!locked);
    m_write->setEnabled(!locked);
}

void Settings1Page::editCurrentBand()
{
    // The current cell can be invalid, for instance before a row was ever chosen; nothing happens
    // then.
    const QModelIndex current = m_grid->currentIndex();
    if (current.isValid())
        requestBand(current.row());
}

void Settings1Page::showBand(int band)
{
    // Only shows the band. Whether it may be edited is not asked, so bands 8..13 can be shown for
    // every model.
    if (band < 0 || band >= BandCount)
        return;
    m_grid->selectRow(band);
    m_grid->scrollTo(m_model->index(band, 0));
}

void Settings1Page::setNoteFont(const QFont &font)
{
    m_model->setNoteFont(font);
    selectFirstVfoRow();
}

// The one way to vfoEditRequested: cell and row header double-clicks, Enter, F2 and
// editCurrentBand all pass here, so the lock and the model rules are checked in one place.
void Settings1Page::requestBand(int band)
{
    if (band < 0 || band >= BandCount)
        return;
    // The row becomes current even if the request is then refused, as for band 9 of ModelK.
    m_grid->setCurrentIndex(m_model->index(band, 0));
    if (!m_locked && VfoBandOpens(m_image, band))
        emit vfoEditRequested(band);
}

void Settings1Page::modelItemChosen(int item)
{
    // The clicked button is already checked at this point, so a refusal has to move the mark back
    // to the model in the settings. m_showing keeps that correction from being taken as another
    // choice.
    if (!m_document.chooseModel(item)) {
        QScopedValueRollback<bool> showing(m_showing, true);
        selectItem(m_modelGroup, m_image.Settings.model);   // refused: the shown item stays
    }
    // An accepted model shows through the document's signals (showSettings).
}

// The model change: ModelIndex has followed; the grid and the window follow.
void Settings1Page::modelShown()
{
    // Stored before the signal goes out, so a receiver that calls shownModel() gets the new item;
    // with no item checked it is -1.
    m_shownModel = m_modelGroup->checkedId();
    updateVfoData();
    emit modelChanged();
}

// The label follows every move; a user's move also writes the field.
void Settings1Page::sliderMoved(QLabel *label, int RadioSettings::*field, int v)
{
    label->setText(QString::number(v));
    // While the settings are being shown the value has just come from them, so only the label is
    // updated.
    if (m_showing)
        return;
    m_document.setSetting(field, v);
}

// ---------------------------------------------------------------- "Settings 2"

QGroupBox *Settings2Page::addOptionArray(const QString &frameName, const QString &title,
                                         const QString &name, const QList<int> &items,
                                         const QStringList &captions, int RadioSettings::*field)
{
    // Builds one frame of radio buttons tied to an integer setting. Each entry of items is at once
    // the button id, the end of its object name and the value stored, so the values need not be
    // consecutive: "Preset" stores 11. Captions must have an entry for each item.
    auto *frame = new QGroupBox(title, this);
    frame->setObjectName(frameName);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 2, 8, 4);
    row->setSpacing(14);
    auto *group = new QButtonGroup(frame);
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(captions.at(i), frame);
        button->setObjectName(QStringLiteral("%1_%2").arg(name).arg(items.at(i)));
        group->addButton(button, items.at(i));
        row->addWidget(button);
    }
    row->addStretch();
    // The group reports both the button that goes off and the one that goes on; only the latter is
    // stored. The member pointer is captured by value because the connection outlives this call.
    connect(group, &QButtonGroup::idToggled, this, [this, field](int id, bool checked) {
        if (!checked || m_showing)
            return;
        m_document.setSetting(field, id);
    });
    // Registers the group so that showSettings and setLocked reach it without knowing the single
    // frames.
    m_arrays.append({group, field});
    return frame;
}

Settings2Page::Settings2Page(Document &document, QWidget *parent)
    : QWidget(parent), m_document(document), m_image(document.image())
{
    // Must stay the first array added, because the opening state below selects its button through
    // m_arrays.first().
    QGroupBox *opMode = addOptionArray(QStringLiteral("fraOpMode"), QStringLiteral("Operating Mode"),
                                       QStringLiteral("opbOpMode"), {0, 1, 11},
                                       {QStringLiteral("VFO"), QStringLiteral("Memory"), QStringLiteral("Preset")},
                                       &RadioSettings::operatingMode);
    QGroupBox *moni = addOptionArray(QStringLiteral("fraMONI"), QStringLiteral("MONI key"),
                                     QStringLiteral("opbMONI"), {0, 1},
                                     {QStringLiteral("Monitor"), QStringLiteral("Mute")}, &RadioSettings::moniKey);
    QGroupBox *scan = addOptionArray(QStringLiteral("fraScan"), QStringLiteral("Scan"),
                                     QStringLiteral("opbScanMode"), {0, 1},
                                     {QStringLiteral("Busy Scan"), QStringLiteral("Timer Scan")},
                                     &RadioSettings::scanMode);
    QGroupBox *keyFunc = addOptionArray(QStringLiteral("fraKeyFunc"), QStringLiteral("MONI key Function"),
                                        QStringLiteral("opbKeyFunc"), {0, 1},
                                        {QStringLiteral("Push"), QStringLiteral("Hold")},
                                        &RadioSettings::moniKeyFunction);
    QGroupBox *lamp = addOptionArray(QStringLiteral("fraLamp"), QStringLiteral("Lamp"),
                                     QStringLiteral("optLamp"), {0, 1, 2},
                                     {QStringLiteral("OFF"), QStringLiteral("5sec"), QStringLiteral("ON")}, &RadioSettings::lamp);
    QGroupBox *apo = addOptionArray(QStringLiteral("fraAPO"), QStringLiteral("Auto Power Off"),
                                    QStringLiteral("opbAPO"), {0, 1, 2, 3},
                                    {QStringLiteral("Off"), QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90")},
                                    &RadioSettings::autoPowerOff);
    // The captions run one above the stored values: the button "5" stores a bugLevel of 4.
    m_bugFrame = addOptionArray(QStringLiteral("fraBug"), QStringLiteral("Bug Sensitive Level"),
                                QStringLiteral("opbBug"), {0, 1, 2, 3, 4},
                                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
                                &RadioSettings::bugLevel);
    // The page keeps its shape when the frame is hidden for a model.
    QSizePolicy keep = m_bugFrame->sizePolicy();
    // Without this the layout would close the gap of the hidden frame and move the other controls.
    keep.setRetainSizeWhenHidden(true);
    m_bugFrame->setSizePolicy(keep);

    // Opening state: "VFO" selected, nothing else; not an edit.
    {
        // The connections already exist here, so without the guard checking "VFO" would write
        // operatingMode to the document.
        QScopedValueRollback<bool> showing(m_showing, true);
        m_arrays.first().group->button(0)->setChecked(true);
    }

    // The ten switches, in their rows.
    auto *switches = new QGroupBox(this);
    switches->setObjectName(QStringLiteral("fraSwitches"));
    auto *grid = new QGridLayout(switches);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    struct SwitchDef {
        const char *name;
        const char *caption;
        bool RadioSettings::*field;
        int row;
        int column;
    };
    // Adding a line creates the check box, stores its changes and enters it for showSettings and
    // setLocked. Row and column must be a free cell; only columns 0..2 are stretched below.
    const SwitchDef defs[] = {
        {"chkWP", "Write Protect", &RadioSettings::writeProtect, 0, 0},
        {"chkKey", "Keylock", &RadioSettings::keylock, 0, 1},
        {"chkAutoStep", "Auto Step", &RadioSettings::autoStep, 1, 0},
        {"chkBS", "Battery Save", &RadioSettings::batterySave, 1, 1},
        {"chkATT", "Attenuator", &RadioSettings::attenuator, 1, 2},
        {"chkEar", "Earphone Antenna", &RadioSettings::earphoneAntenna, 2, 0},
        {"chkBarSW", "SW bar antenna", &RadioSettings::swBarAntenna, 2, 1},
        {"chkBarAM", "AM bar antenna", &RadioSettings::amBarAntenna, 2, 2},
        {"chkBeep", "Beep", &RadioSettings::beep, 3, 0},
        {"chkBell", "Bell", &RadioSettings::bell, 3, 1},
    };
    for (const SwitchDef &d : defs) {
        auto *box = new QCheckBox(QString::fromLatin1(d.caption), switches);
        box->setObjectName(QString::fromLatin1(d.name));
        grid->addWidget(box, d.row, d.column);
        // Copied because defs ends with the constructor while the lambda lives as long as the
        // check box.
        const auto field = d.field;
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (m_showing)
                return;
            m_document.setSetting(field, on);
        });
        m_switches.append({box, d.field});
    }
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);

    QVBoxLayout *buttons = transferButtons(this, 2, m_read, m_write);
    connect(m_read, &QPushButton::clicked, this, &Settings2Page::readSettingsRequested);
    connect(m_write, &QPushButton::clicked, this, &Settings2Page::writeSettingsRequested);

    // Two columns of frames, the buttons top right, the switches below.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);
    layout->addWidget(opMode, 0, 0);
    layout->addWidget(moni, 0, 1);
    layout->addWidget(scan, 1, 0);
    layout->addWidget(keyFunc, 1, 1);
    layout->addWidget(lamp, 2, 0);
    layout->addWidget(apo, 2, 1);
    layout->addWidget(m_bugFrame, 3, 1);
    // The switches span all three columns, while the transfer buttons span only rows 0..3, so the
    // two do not overlap.
    layout->addWidget(switches, 4, 0, 1, 3);
    layout->addLayout(buttons, 0, 2, 4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(5, 1);

    followModel();
    connect(&m_document, &Document::settingsChanged, this, &Settings2Page::showSettings);
    // The model is followed by its own signal as well as through showSettings; followModel only
    // sets the visibility from the current field, so repeated calls do no harm.
    connect(&m_document, &Document::modelChanged, this, &Settings2Page::followModel);
}

void Settings2Page::showSettings()
{
    QScopedValueRollback<bool> showing(m_showing, true);
    const RadioSettings &s = m_image.Settings;
    // A value that no button stands for, such as an operatingMode of 5, leaves that group without
    // a selection and the setting unchanged.
    for (const OptionArray &a : std::as_const(m_arrays))
        selectItem(a.group, s.*(a.field));
    for (const Switch &w : std::as_const(m_switches))
        w.box->setChecked(s.*(w.field));
    followModel();
}

void Settings2Page::setLocked(bool locked)
{
    // Covers the buttons of the bug level frame even while it is hidden, so they have the right
    // state when a model change shows it.
    for (const OptionArray &a : std::as_const(m_arrays))
        for (QAbstractButton *b : a.group->buttons())
            b->setEnabled(!locked);
    for (const Switch &w : std::as_const(m_switches))
        w.box->setEnabled(!locked);
    m_read->setEnabled(!locked);
    m_write->setEnabled(!locked);
}

void Settings2Page::followModel()
{
    m_bugFrame->setVisible(BugLevelShown(m_image.Settings.model));
}

void Settings2Page::showEvent(QShowEvent *event)
{
    // Run before the base class handles the event, so the frame already fits the model when the
    // page appears, even if a change came without a signal.
    followModel();
    QWidget::showEvent(event);
}

void linkSettingsPages(Settings1Page &page1, Settings2Page &page2)
{
    // Settings1Page sends modelChanged from modelShown, so this covers a model loaded by
    // showSettings as well as a click. Qt drops the connection when either page is destroyed.
    QObject::connect(&page1, &Settings1Page::modelChanged, &page2, &Settings2Page::followModel);
}

} // namespace tqm4
