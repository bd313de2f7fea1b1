/*
 * Keeps a registry from an element's exact class to a frame maker. CreateForm looks the link up by
 * typeid and falls back to the base frame when no maker is found, then fills the frame before
 * returning it.
 */
#include "recipe/ui/link_forms.h"

#include <unordered_map>

#include "recipe/device_links.h"
#include "recipe/out_link.h"
#include "recipe/ui/device_link_form.h"
#include "recipe/ui/output_link_form.h"
#include "recipe/ui/std_link_form.h"
#include "recipe/ui/waveform_link_form.h"
#include "recipe/wf_link.h"

namespace {

std::unordered_map<std::type_index, LinkForms::TFormMaker>& Makers() {
  static std::unordered_map<std::type_index, LinkForms::TFormMaker> makers;
  return makers;
}

template <typename Form, typename Link>
TStdLinkForm* Make(TStdLink& link, QWidget* parent) {
  // The downcast relies on Register pairing each maker with the typeid of its own Link class.
  return new Form(static_cast<Link&>(link), parent);
}

}  // namespace

namespace LinkForms {

void Register(std::type_index linkClass, TFormMaker maker) {
  Makers()[linkClass] = maker;
}

TStdLinkForm* CreateForm(TStdLink& link, QWidget* parent) {
  // Matches the exact class only: bases are not searched, so a subclass of a registered class with
  // no entry of its own gets the base frame.
  const auto maker = Makers().find(std::type_index(typeid(link)));
  TStdLinkForm* form =
      maker != Makers().end() ? maker->second(link, parent) : new TStdLinkForm(link, parent);
  form->LinkChanged();
  return form;
}

void RegisterBuiltIn() {
  Register(typeid(TWaveformLink), Make<TWaveformLinkForm, TWaveformLink>);
  Register(typeid(TDeviceLink), Make<TDeviceLinkForm, TDeviceLink>);
  Register(typeid(TOutputLink), Make<TOutputLinkForm, TOutputLink>);
}

}  // namespace LinkForms
