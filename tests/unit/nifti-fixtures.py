#!/usr/bin/python3
"""Writes the NIfTI fixtures of the reader's tests with nibabel, a library of the field:
a 4 x 3 x 2 (x volumes) image of int16 values 0, 1, 2, ... scaled by 2 x - 10, spacing
0.5, 0.75, 2, as NIfTI-1 and NIfTI-2, single file, gzipped and header/image pair.

usage: nifti-fixtures.py <folder> twins
       nifti-fixtures.py <folder> nan         (NaN in the sform, with and without a qform)
       nifti-fixtures.py <folder> volumes N   (N volumes in one file)
"""
import sys

import nibabel as nib
import numpy as np


def image(kind, volumes=1):
    shape = (4, 3, 2) + ((volumes,) if volumes > 1 else ())
    data = np.arange(np.prod(shape), dtype=np.int16).reshape(shape, order="F")
    affine = np.diag([0.5, 0.75, 2.0, 1.0])
    img = kind(data, affine)
    img.header.set_slope_inter(2.0, -10.0)
    img.header.set_sform(affine, code=1)
    img.header.set_qform(affine, code=1)
    return img


def main():
    folder, what = sys.argv[1], sys.argv[2]
    if what == "twins":
        for name, kind in (("one.nii", nib.Nifti1Image), ("two.nii", nib.Nifti2Image),
                           ("one.nii.gz", nib.Nifti1Image), ("two.nii.gz", nib.Nifti2Image),
                           ("one.hdr", nib.Nifti1Pair), ("two.hdr", nib.Nifti2Pair)):
            nib.save(image(kind), f"{folder}/{name}")
    elif what == "nan":
        # nibabel writes the affine it holds: the NaNs and the missing qform are set in the
        # written header's bytes (srow_x[0], srow_z[3], qform_code), little endian.
        layout = {"one": (nib.Nifti1Image, "<f4", 280, 312, "<i2", 252),
                  "two": (nib.Nifti2Image, "<f8", 400, 464, "<i4", 344)}
        for prefix, (kind, real, srow_x, srow_z, code, qform_code) in layout.items():
            for qform in (1, 0):
                path = f"{folder}/{prefix}-nan-q{qform}.nii"
                nib.save(image(kind), path)
                with open(path, "r+b") as file:
                    size = np.dtype(real).itemsize
                    for offset in (srow_x, srow_z + 3 * size):
                        file.seek(offset)
                        file.write(np.array([np.nan], dtype=real).tobytes())
                    file.seek(qform_code)
                    file.write(np.array([qform], dtype=code).tobytes())
    elif what == "volumes":
        nib.save(image(nib.Nifti1Image, int(sys.argv[3])), f"{folder}/run.nii")


main()
