#pragma once
// What the program shows about itself beside the picture: the status in the
// window's caption and the texts of the status bar's two panels. The program
// sets them; the window reads them and shows them.

#include <QString>

namespace lumorra {

class StatusLine {
public:
    const QString& Caption() const { return caption_; }   // after the title in the caption
    const QString& Left() const { return left_; }         // the left panel
    const QString& Right() const { return right_; }       // the right panel

    void SetCaption(const QString& text) { caption_ = text; }
    void SetLeft(const QString& text) { left_ = text; }
    void SetRight(const QString& text) { right_ = text; }
    void Clear()
    {
        caption_.clear();
        left_.clear();
        right_.clear();
    }

private:
    QString caption_, left_, right_;
};

} // namespace lumorra
