#include "screens/menu_items.h"

namespace screens {

using core::Model;
using core::Real;
namespace f = core::factor;

// F(9) never changes, so the rows that use it show their current value twice.
const std::array<ParameterItem, item::LastParameter - item::FirstParameter + 1> ParameterItems = {{
    // Item 1 is the stressed volume of the run's last slot; Calculate moves a change of it into
    // the systemic veins.
    {"1.  Stressed Volume = ", "Stressed Volume (ml/kg) = ", [](Model& m) -> Real& { return m.s.VS[m.currentSlot()]; },
     f::SETP},
    {"2.  Slope Right  SC = ", "Slope Right Starling Curve (ml/kg*min*mmHg) = ",
     [](Model& m) -> Real& { return m.p.SlopeR; }, f::CONT},
    {"3.  Intercept   RSC = ", "Intercept Right Starling Curve (ml/kg*min) = ",
     [](Model& m) -> Real& { return m.p.InterceptR; }, f::SETP},
    {"4.  Maximum     RCO = ", "Maximum Right Cardiac Output (ml/kg*min) = ",
     [](Model& m) -> Real& { return m.p.MaxRCO; }, f::SETP},
    {"5.  Slope left   SC = ", "Slope Left Starling Curve (ml/kg*min*mmHg) = ",
     [](Model& m) -> Real& { return m.p.SlopeL; }, f::CONT},
    {"6.  Intercept   LSC = ", "Intercept Left Starling Curve (ml/kg*min) = ",
     [](Model& m) -> Real& { return m.p.InterceptL; }, f::SETP},
    {"7.  Maximum     LCO = ", "Maximum Left Cardiac Output (ml/kg*min) = ",
     [](Model& m) -> Real& { return m.p.MaxLCO; }, f::SETP},
    {"8.  Compliance   PA = ", "Compliance Pulmonary Artery (ml/mmHg) = ", [](Model& m) -> Real& { return m.p.CPA; },
     f::CPA},
    {"9.  Compliance   PV = ", "Compliance Pulmonary Vein (ml/mmHg) = ", [](Model& m) -> Real& { return m.p.CPV; },
     f::CPV},
    {"10. Compliance   SA = ", "Compliance Systemic Arteries (ml/mmHg)= ", [](Model& m) -> Real& { return m.p.CSA; },
     f::CSA},
    {"11. Compliance   SV = ", "Compliance Systemic Veins (ml/mmHg) = ", [](Model& m) -> Real& { return m.p.CSV; },
     f::CSV},
    {"12. Sys Art.     R  = ", "Resistance Systemic Arterioles (mmHg/(ml/kg*min))= ",
     [](Model& m) -> Real& { return m.p.RSA; }, f::RSA},
    {"13. Pul.Art.     R  = ", "Resistance Pulmonary Arterioles (mmHg/(ml/kg*min)) = ",
     [](Model& m) -> Real& { return m.p.RP; }, f::RP},
    // "Veneous" is misspelled on purpose: kept as the program has always shown it.
    {"14. Sys. Vein    R  = ", "Veneous Resistance (mmHg/(ml/kg*min))= ", [](Model& m) -> Real& { return m.p.RV; },
     f::RV},
    {"15. Unstressed   V  = ", "Unstressed Vascular Volume (ml/kg) = ", [](Model& m) -> Real& { return m.p.VU; },
     f::SETP},
    // The heart rate enters no equation: its factor scales it on this screen only.
    {"16. Heart Rate      = ", "Heart Rate (beats/min) = ", [](Model& m) -> Real& { return m.p.HR; }, f::HR},
}};

// Receptor row 7 has no item and keeps its start value.
const std::array<ReceptorItem, item::LastReceptor - item::FirstReceptor + 1> ReceptorItems = {{
    {"  17. RCSP ", "Right Carotid Sinus Pressure (mmHg) = ", 0},
    {"  18. LCSP ", "Left Carotid Sinus Pressure (mmHg) = ", 1},
    {"  19. CSP  ", "Bilateral Carotid Sinus Pressure (mmHg) = ", 2},
    {"  20. AAP  ", "Aortic Arch Pressure (mmHg) = ", 3},
    {"  21. RAP  ", "Right Atrial Pressure (mmHg) = ", 4},
    {"  22. LAP  ", "Left Atrial Pressure (mmHg) = ", 5},
    {"  23. PAP  ", "Pulmonary Artery Pressure (mmHg) = ", 6},
    {"  24. RVP  ", "Right Ventricular Pressure (mmHg) = ", 8},
    {"  25. LVP  ", "Left Ventricular Pressure (mmHg) = ", 9},
}};

}  // namespace screens
