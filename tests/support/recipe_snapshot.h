#pragma once

#include <cstdio>
#include <string>

#include "recipe/device_links.h"
#include "recipe/out_link.h"
#include "recipe/recipe.h"
#include "recipe/wf_link.h"

// Everything a recipe holds that its file stands for, one "name=value" line each, floating values
// exactly (hexadecimal): two recipes with the same snapshot are the same recipe to the user and
// to the rectifier. Left out: the file's name and version, and what only the window shows.
inline std::string RecipeSnapshot(const TRecipe& recipe) {
  std::string text;
  auto line = [&text](const std::string& name, const std::string& value) {
    text += name + "=" + value + "\n";
  };
  auto exact = [](double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return std::string(buffer);
  };
  auto number = [](auto value) { return std::to_string(value); };
  line("Description", recipe.Description);
  line("Creator", recipe.Creator);
  line("Rectifier", number(recipe.RectifierNumber));
  line("Electrolyte", number(recipe.ElectrolyteNumber));
  line("Area", exact(recipe.Area));
  line("RepeatForever", number(recipe.RepeatForever));
  line("Voc", exact(recipe.Voc));
  line("RefElectrode", recipe.RefElectrodeName + "," + number(recipe.RefElectrodePotential));
  line("Ohms", exact(recipe.Ohms) + "," + number(recipe.Compensate) + "," +
                   number(recipe.DigitalCompensation));
  line("Samples", number(recipe.SampleInterval) + "," + number(recipe.SampleMask));
  line("Scope", number(recipe.ScopeChannel) + "," + number(recipe.TimeBase));
  for (const TStdLink* link = recipe.FirstLink(); link != nullptr; link = link->Next) {
    line("Link", link->Art + " #" + number(link->Number));
    line(" Description", link->Description);
    line(" Creator", link->Creator);
    line(" Bitmap", link->BitmapFileName);
    if (link->LoopTarget != nullptr)
      line(" Loop", number(recipe.IndexOfLink(link->LoopTarget)) + " x" + number(link->LoopCount));
    if (const auto* device = dynamic_cast<const TDeviceLink*>(link)) {
      line(" Device", number(device->DeviceNumber));
      for (const std::string& command : device->CommandMemo)
        line(" Command", command);
    } else if (const auto* output = dynamic_cast<const TOutputLink*>(link)) {
      line(" Outputs", number(output->Mask()));
    } else if (const auto* waveform = dynamic_cast<const TWaveformLink*>(link)) {
      const TWaveform& w = waveform->Waveform;
      line(" Waveform", number(w.ActiveParam) + "," + number(w.XScale) + "," + number(w.XUnit) +
                            "," + number(w.FuncType) + "," + number(w.YScale) + "," +
                            number(w.Cycles) + "," + number(w.Precision) + "," +
                            number(w.GridStyle) + "," + number(w.GridEnable));
      // The tracks the function plays: the other one of a single-track function is not kept.
      for (TActiveParam track : {apVoltage, apCurrent}) {
        if (track != w.ActiveParam && !TWaveform::UsesBothTracks(w.FuncType))
          continue;
        std::string points;
        for (std::int32_t i = 0; i <= w.TrackHigh(track); ++i)
          points +=
              " " + number(w.TrackPoints(track)[i].X) + "," + number(w.TrackPoints(track)[i].Y);
        line(track == apVoltage ? " Voltage" : " Current", points);
      }
    }
  }
  return text;
}
