// Stand-ins for the folders not written yet: each answers "not foldable",
// so the reference is kept as a call.  A real folder of the same name
// replaces its stand-in at link time.

#include "intrinsics/intrinsics.h"

// Supplies a weak default definition for a set of folding functions, so that the program links
// whether or not a real folder exists for a given intrinsic. Each definition takes pointers to the
// argument expressions, reads none of them and returns nullptr. The functions share no state and
// do not call one another. At link time an ordinary definition with the same name and parameter
// list takes precedence over the weak one without a duplicate-symbol error, whereas two ordinary
// definitions would clash.
[[gnu::weak]] zor_expr *zor_simplify_aimag(zor_expr *) { return nullptr; }
// The parameters have no names because nothing is read through them, so a null pointer for an
// argument that was left out does no harm here.
[[gnu::weak]] zor_expr *zor_simplify_aint(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_dint(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_anint(zor_expr *, zor_expr *) { return nullptr; }
// A linker does not pull a member out of a static archive merely to replace a weak definition it
// already has, so a real folder's object has to be linked in its own right to take over.
[[gnu::weak]] zor_expr *zor_simplify_dnint(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_ceiling(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_floor(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_conjg(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_dim(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_dprod(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_sign(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_exponent(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_fraction(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_rrspacing(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_spacing(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_scale(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_set_exponent(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_nearest(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_btest(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_iand(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_ior(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_ieor(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_not(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_ibclr(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_ibset(zor_expr *, zor_expr *) { return nullptr; }
// The parameter list has to agree with the real folder's: a function with another number of
// parameters is a different overload, and it would not replace this one.
[[gnu::weak]] zor_expr *zor_simplify_ibits(zor_expr *, zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_ishft(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_ishftc(zor_expr *, zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_adjustl(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_adjustr(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_index(zor_expr *, zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_scan(zor_expr *, zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_verify(zor_expr *, zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_repeat(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_trim(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_lge(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_lgt(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_lle(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_llt(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_merge(zor_expr *, zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_new_line(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_selected_char_kind(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_lbound(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_ubound(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_size(zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_shape(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_reshape(zor_expr *, zor_expr *, zor_expr *, zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_transpose(zor_expr *) { return nullptr; }
[[gnu::weak]] zor_expr *zor_simplify_null(zor_expr *) { return nullptr; }
// simplify_transfer.cc has an ordinary definition with the same three parameters, which is used
// when both objects are linked. It also returns nullptr for a reference it cannot fold, so a
// caller handles both results alike.
[[gnu::weak]] zor_expr *zor_simplify_transfer(zor_expr *, zor_expr *, zor_expr *) { return nullptr; }
