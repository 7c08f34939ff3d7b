#pragma once
// Connects the automatic locating: its panel's content, command 56, the locating
// report, and what a takt switch, a close and a recomputation do to a run. Part of the
// evaluation's connect routine; it chains the view tools' takt hooks, so it runs after
// them.
void PripojAZamer();
