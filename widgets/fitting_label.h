#pragma once
// A label for texts of any length: a player's name, a score of many digits.

#include <QFont>
#include <QLabel>
#include <QString>

namespace krb::widgets {

// A label whose font shrinks, below the size it is given, as far as its text
// needs to stay whole within its width; a short text keeps the full size.
class FittingLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittingLabel(const QString& text, QWidget* parent = nullptr);

    // The size the font has when the text fits.
    void setFullFont(const QFont& font);
    void setText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A text set through QLabel is fitted here, before it is drawn.
    void paintEvent(QPaintEvent* event) override;

private:
    void fit();

    QFont full_;
    QString fitted_;
};

}  // namespace krb::widgets
