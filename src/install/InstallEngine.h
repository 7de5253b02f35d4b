#pragma once

/** The install engine as the rest of the Hub sees it: the job it is handed (`InstallJob`),
    its thread (`InstallWorker`), what it reports (`InstallProgress`, `JobOutcome`), and its
    real steps (`InstallSteps`). Everything else under install/engine is its own. */

#include "install/InstallPlaces.h"
#include "install/engine/InstallJob.h"
#include "install/engine/InstallSteps.h"
#include "install/engine/InstallWorker.h"
