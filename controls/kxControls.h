// kxControls, the library's controls: the custom control base with its paint pipeline and
// DrawParentImage, and the controls built on it.
#pragma once
#include "controls/kxActiveControl.h"
#include "controls/kxButtons.h"
#include "controls/kxCheckBoxes.h"
#include "controls/kxComboBoxEx.h"
#include "controls/kxComboBoxes.h"
#include "controls/kxCustomControl.h"
#include "controls/kxEdits.h"
#include "controls/kxGalleryMenu.h"
#include "controls/kxLabels.h"
#include "controls/kxColorBoxes.h"
#include "controls/kxListBoxes.h"
#include "controls/kxMemo.h"
#include "controls/kxRichEdit.h"
#include "controls/kxPanels.h"
#include "controls/kxScrollBox.h"
