// The support layer's operations under the toolkit's names, so that an application linked only against the
// toolkit reaches them. Each passes its arguments on unchanged.
#include <viewkit/viewkit.h>

#define VK_FORWARD(ret, exported, name, params, args) \
    VIEWKIT_API ret exported params {                 \
        return name args;                             \
    }
#define VK_FORWARD_VOID(exported, name, params, args) \
    VIEWKIT_API void exported params {                \
        name args;                                    \
    }

using C = yvContext*;

VK_FORWARD(yvContext*, _SSYVCNC, _YVCNC, (void), ())
VK_FORWARD(int, _SSYVCND, _YVCND, (C c), (c))
VK_FORWARD(int, _SS_SYVMMST, _SYVMMST, (C c), (c))
VK_FORWARD(int, _SS_SYVMMSH, _SYVMMSH, (C c), (c))
VK_FORWARD(void*, _SS_SYVMMAL, _SYVMMAL, (C c, size_t s), (c, s))
VK_FORWARD(void*, _SS_SYVMMRL, _SYVMMRL, (C c, void* o, size_t s), (c, o, s))
VK_FORWARD(int, _SS_SYVMMFR, _SYVMMFR, (C c, void* p), (c, p))
VK_FORWARD(void*, _SS_SYVMMLA, _SYVMMLA, (C c, size_t s, const char* l, int n), (c, s, l, n))
VK_FORWARD(void*, _SS_SYVMMLR, _SYVMMLR, (C c, void* o, size_t s, const char* l, int n), (c, o, s, l, n))
VK_FORWARD(int, _SS_SYVMMLF, _SYVMMLF, (C c, void* p, const char* l, int n), (c, p, l, n))
VK_FORWARD(int, _SSYVERST, _YVERST, (C c), (c))
VK_FORWARD(int, _SSYVERSH, _YVERSH, (C c), (c))
VK_FORWARD(int, _SSYVERRE, _YVERRE, (C c, const yvFacilityDef* const* d, size_t n), (c, d, n))
VK_FORWARD(int, _SSYVERS, _YVERS, (C c, const yvErrRecord* e), (c, e))
VK_FORWARD(int, _SSYVERPU, _YVERPU, (C c, const yvErrRecord* e), (c, e))
VK_FORWARD(int, _SSYVERG, _YVERG, (C c, yvErrRecord* e, size_t i), (c, e, i))
VK_FORWARD_VOID(_SSYVERFR, _YVERFR, (C c, yvErrRecord* e), (c, e))
VK_FORWARD(size_t, _SSYVERDE, _YVERDE, (C c), (c))
VK_FORWARD_VOID(_SSYVERTR, _YVERTR,
                (C c, size_t i, char* b, size_t s, yvRun* r, size_t m, size_t* ol, size_t* orr, int* ot),
                (c, i, b, s, r, m, ol, orr, ot))
VK_FORWARD_VOID(_SSYVERCL, _YVERCL, (C c), (c))
VK_FORWARD(int, _SSYVERSS, _YVERSS, (C c, int v), (c, v))
VK_FORWARD(int, _SSYVERMS, _YVERMS, (C c, int v), (c, v))
VK_FORWARD(int, _SSYVERGPD, _YVERGPD, (C c), (c))
VK_FORWARD(int, _SSYVERGCD, _YVERGCD, (C c), (c))
VK_FORWARD(int, _SSYVERGSV, _YVERGSV, (C c), (c))
VK_FORWARD(yvHashTable*, _SSYVHAC, _YVHAC, (C c, size_t b, size_t o, yvHashFunction h, yvHashCompare k),
           (c, b, o, h, k))
VK_FORWARD_VOID(_SSYVHAD, _YVHAD, (C c, yvHashTable* t), (c, t))
VK_FORWARD_VOID(_SSYVHAIN, _YVHAIN, (C c, yvHashTable* t, const void* k, void* e), (c, t, k, e))
VK_FORWARD(void*, _SSYVHALK, _YVHALK, (C c, yvHashTable* t, const void* k), (c, t, k))
VK_FORWARD_VOID(_SSYVHARE, _YVHARE, (C c, yvHashTable* t, const void* k), (c, t, k))
VK_FORWARD(size_t, _SSYVHASZ, _YVHASZ, (C c, yvHashTable* t), (c, t))
VK_FORWARD(void*, _SSYVHAGFT, _YVHAGFT, (C c, yvHashTable* t), (c, t))
VK_FORWARD(void*, _SSYVHAGNX, _YVHAGNX, (C c, yvHashTable* t, const void* e, const void* k), (c, t, e, k))
VK_FORWARD(yvBindTable*, _SSYVBNTC, _YVBNTC, (C c, const yvBindAttrs* a), (c, a))
VK_FORWARD_VOID(_SSYVBNTD, _YVBNTD, (C c, yvBindTable* t), (c, t))
VK_FORWARD_VOID(_SSYVBNTF, _YVBNTF, (C c, yvBindAttrs* a), (c, a))
VK_FORWARD(int, _SSYVBNTG, _YVBNTG, (C c, yvBindTable* t, yvBindAttrs* a), (c, t, a))
VK_FORWARD(int, _SSYVBNTS, _YVBNTS, (C c, yvBindTable* t, const yvBindAttrs* a), (c, t, a))
VK_FORWARD(uint32_t, _SSYVBNTU, _YVBNTU, (C c, yvBindAttrs* a), (c, a))
VK_FORWARD(int, _SSYVBNSAP, _YVBNSAP, (C c, yvBindState* s, const yvKey* k, uint16_t* v), (c, s, k, v))
VK_FORWARD(yvBindState*, _SSYVBNSC, _YVBNSC, (C c, yvBindTable* t), (c, t))
VK_FORWARD_VOID(_SSYVBNSD, _YVBNSD, (C c, yvBindState* s), (c, s))
VK_FORWARD_VOID(_SSYVBNSRE, _YVBNSRE, (C c, yvBindState* s), (c, s))
VK_FORWARD(size_t, _SSYVBNSPC, _YVBNSPC, (C c, yvBindState* s), (c, s))
VK_FORWARD(int, _SSYVBNSPF, _YVBNSPF, (C c, yvBindState* s, size_t n, yvKey* k), (c, s, n, k))
VK_FORWARD(int, _SSYVCSSU, _YVCSSU, (C c, const yvCharsetAttrs* a), (c, a))
VK_FORWARD(int, _SSYVCSSH, _YVCSSH, (C c), (c))
VK_FORWARD(int, _SSYVCSCV, _YVCSCV, (C c, yvString* t, yvConverted* r), (c, t, r))
VK_FORWARD(int, _SSYVCSCVD, _YVCSCVD, (C c, yvString* t, yvString* d), (c, t, d))
VK_FORWARD(int, _SSYVCSSTC, _YVCSSTC, (C c, const char* b, uint16_t s, uint32_t* o), (c, b, s, o))
VK_FORWARD(size_t, _SSYVCSCTS, _YVCSCTS, (C c, uint32_t k, char* b, uint16_t s, size_t n), (c, k, b, s, n))
