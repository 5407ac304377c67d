// The style the controls are drawn in: the toolkit's own, handed one palette for every control
// of the same colours, so that the pictures it caches under a palette are found again.

#include "platform/internal.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// The toolkit's style names each picture it caches (a button face, a scroll arrow) after the
// palette's cache key, and that key is new for every widget with colours of its own and for
// every child of one, whatever its colours. The toolkit keeps the name of a picture dropped
// from its cache until that name is asked for again: every window that brought new names would
// leave them behind for good. Drawing each control in a palette shared by all controls of its
// colours makes the names repeat from one window to the next.
class SharedPaletteStyle final : public QProxyStyle {
public:
    explicit SharedPaletteStyle(QStyle* base) : QProxyStyle(base) {}

    // The palettes of the widgets drawn so far are no longer looked up by their keys; the shared
    // palettes stay, so that the next window's controls are drawn in them again.
    void forget_drawn_palettes() { by_key_.clear(); }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const SharedPaletteScope scope(*this, option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const SharedPaletteScope scope(*this, option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const SharedPaletteScope scope(*this, option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    // For the time of one drawing call the option carries the shared palette of its colours.
    // The options handed to a style are the callers' own objects, made for the call.
    class SharedPaletteScope {
    public:
        SharedPaletteScope(const SharedPaletteStyle& style, const QStyleOption* option)
            : option_(const_cast<QStyleOption*>(option))
        {
            if (!option_)
                return;
            own_ = option_->palette;
            option_->palette = style.shared(own_);
            // Which of its groups is in force belongs to the control, not to the colours.
            option_->palette.setCurrentColorGroup(own_.currentColorGroup());
        }
        ~SharedPaletteScope()
        {
            if (option_)
                option_->palette.swap(own_);
        }
        SharedPaletteScope(const SharedPaletteScope&) = delete;
        SharedPaletteScope& operator=(const SharedPaletteScope&) = delete;

    private:
        QStyleOption* option_;
        QPalette own_;
    };

    // The palette every control of own's colours is drawn in. A palette's cache key changes with
    // every change of it, so the key stands for its colours.
    QPalette shared(const QPalette& own) const
    {
        const auto known = by_key_.find(own.cacheKey());
        if (known != by_key_.end())
            return known->second;
        if (by_key_.size() >= keys_kept)
            by_key_.clear();
        auto same = std::find_if(palettes_.begin(), palettes_.end(), [&own](const QPalette& p) {
            return p == own && p.resolveMask() == own.resolveMask();
        });
        if (same == palettes_.end()) {
            if (palettes_.size() >= palettes_kept)
                palettes_.clear();
            same = palettes_.insert(palettes_.end(), own);
        }
        by_key_.emplace(own.cacheKey(), *same);
        return *same;
    }

    // Bounds on what is remembered: a program makes few colour sets, but each widget drawn
    // brings a key. Past a bound the memory starts again (the pictures stay right, only their
    // names are new once more).
    static constexpr size_t keys_kept = 1024;
    static constexpr size_t palettes_kept = 256;
    // One palette of each set of colours (and of which of them were set) drawn so far.
    mutable std::vector<QPalette> palettes_;
    // A palette's cache key to the shared palette of its colours, for the widgets drawn since
    // the last forget_drawn_palettes.
    mutable std::unordered_map<qint64, QPalette> by_key_;
};

} // namespace

void install_control_style()
{
    QStyle* current = QApplication::style();
    if (!current || dynamic_cast<SharedPaletteStyle*>(current))
        return;
    if (QStyle* base = QStyleFactory::create(current->name()))
        QApplication::setStyle(new SharedPaletteStyle(base));
}

void forget_drawn_palettes()
{
    if (auto* style = dynamic_cast<SharedPaletteStyle*>(QApplication::style()))
        style->forget_drawn_palettes();
}
