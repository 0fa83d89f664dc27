#pragma once

#include "app/binding/ReaderFamily.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"

namespace vantelo {

// A phone and a reader of the family, with a signal that pulses between them while the picture is on show.
class ReaderLinkPicture : public ui::Box {
public:
    explicit ReaderLinkPicture(const ReaderFamily& family);
    ReaderLinkPicture(const ReaderFamily& family, QSize readerSize);

protected:
    void showEvent(QShowEvent*) override { signal_->startAnimating(frames_, 1s); }
    void hideEvent(QHideEvent*) override { signal_->stopAnimating(); }

private:
    QStringList frames_;
    ui::ImageView* signal_;
};

}  // namespace vantelo
