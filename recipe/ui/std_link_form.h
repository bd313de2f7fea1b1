#pragma once

#include <QFrame>

#include "platform/ui/shown_text.h"
#include "recipe/link_view.h"
#include "recipe/std_link.h"

class QLabel;
class QVBoxLayout;

// The frame of an element in the recipe window: a bordered panel with the numbered title
// strip (TopPanel, TopLabel) over the area each element type fills with its own controls. It shows
// what its element decides and passes the title strip's mouse presses to it; the recipe window
// places it and starts drags. The frame belongs to the recipe window's chain area (Qt parent);
// when its element is freed it leaves with deleteLater, since that can happen inside one of its
// own events. Main thread only.
class TStdLinkForm : public QFrame, public ILinkView {
  Q_OBJECT

 public:
  TStdLinkForm(TStdLink& link, QWidget* parent);
  ~TStdLinkForm() override;

  // The element shown; nullptr once it is freed.
  TStdLink* Link() const { return link_; }

  QFrame* BorderPanel() const { return borderPanel_; }
  QWidget* TopPanel() const { return topPanel_; }
  QLabel* TopLabel() const { return topLabel_; }
  // The colour the title strip shows.
  QColor TopPanelColour() const;

  void LinkChanged() override;
  void LinkDestroyed() override;

 protected:
  // The area under the title strip, for the type's controls.
  QWidget* Body() const { return body_; }
  // Shows the element's texts and colours again; types show their own after the base's.
  virtual void ShowLink(const TStdLink& link);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TStdLink* link_;
  QFrame* borderPanel_;
  QWidget* topPanel_;
  QLabel* topLabel_;
  QWidget* body_;
  ShownText topText_;
  ShownText hint_;
};
