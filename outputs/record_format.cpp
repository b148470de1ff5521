#include "outputs/record_format.h"

namespace outputs {

namespace {

using Step = RecordStep;

const CsvColumn<Step> Columns[] = {
    {"run", "", [](const Step& r) { return WholeValue(r.run); }},
    {"n", "", [](const Step& r) { return WholeValue(static_cast<long long>(r.n)); }},
    {"SAP", "mmHg", [](const Step& r) { return RealValue(r.m.s.SAP[r.n]); }},
    {"SVP", "mmHg", [](const Step& r) { return RealValue(r.m.s.SVP[r.n]); }},
    {"PAP", "mmHg", [](const Step& r) { return RealValue(r.m.s.PAP[r.n]); }},
    {"PVP", "mmHg", [](const Step& r) { return RealValue(r.m.s.PVP[r.n]); }},
    {"RAP", "mmHg", [](const Step& r) { return RealValue(r.m.s.RAP[r.n]); }},
    {"VPA", "ml/kg", [](const Step& r) { return RealValue(r.m.s.VPA[r.n]); }},
    {"VPV", "ml/kg", [](const Step& r) { return RealValue(r.m.s.VPV[r.n]); }},
    {"VSA", "ml/kg", [](const Step& r) { return RealValue(r.m.s.VSA[r.n]); }},
    {"VSV", "ml/kg", [](const Step& r) { return RealValue(r.m.s.VSV[r.n]); }},
    {"VPUL", "ml/kg", [](const Step& r) { return RealValue(r.m.s.VPUL[r.n]); }},
    {"VSYS", "ml/kg", [](const Step& r) { return RealValue(r.m.s.VSYS[r.n]); }},
    {"VS", "ml/kg", [](const Step& r) { return RealValue(r.m.s.VS[r.n]); }},
    {"RF", "ml/kg/min", [](const Step& r) { return RealValue(r.m.s.RF[r.n]); }},
    {"LF", "ml/kg/min", [](const Step& r) { return RealValue(r.m.s.LF[r.n]); }},
};

}  // namespace

std::span<const CsvColumn<RecordStep>> RecordColumns() { return Columns; }

}  // namespace outputs
