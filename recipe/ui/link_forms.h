#pragma once

#include <typeindex>

class QWidget;
class TStdLink;
class TStdLinkForm;

// Which frame shows which element type. Each element class with a frame of its own registers a
// maker; an element of any other class (a plug-in's, say) gets the base frame. Main thread only.
namespace LinkForms {

// Makes the frame for link (of the class the maker was registered for) with the given parent.
using TFormMaker = TStdLinkForm* (*)(TStdLink& link, QWidget* parent);

// The maker for elements of exactly the given class; a second registration replaces the first.
void Register(std::type_index linkClass, TFormMaker maker);

// Makes and fills the frame of link by its class; the parent owns it.
TStdLinkForm* CreateForm(TStdLink& link, QWidget* parent);

// The frames of the three built-in element types.
void RegisterBuiltIn();

}  // namespace LinkForms
