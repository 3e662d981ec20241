#!/usr/bin/python3
"""Writes the NIfTI fixtures of the reader's tests with nibabel, a library of the field:
a 4 x 3 x 2 (x volumes) image of int16 values 0, 1, 2, ... scaled by 2 x - 10, spacing
0.5, 0.75, 2, as NIfTI-1 and NIfTI-2, single file, gzipped and header/image pair.

usage: nifti-fixtures.py <folder> twins
       nifti-fixtures.py <folder> nan         (NaN in the sform, with and without a qform)
       nifti-fixtures.py <folder> volumes N   (N volumes in one file)
       nifti-fixtures.py <folder> origin      (axes along A, S and R; the sform and the qform
                                               placed apart, each version with both, with the
                                               qform alone and with a qform offset that is not
                                               finite; an Analyze pair)
"""
import sys

import nibabel as nib
import numpy as np


def stored(volumes=1):
    """The int16 values 0, 1, 2, ... of the image, the first axis fastest."""
    shape = (4, 3, 2) + ((volumes,) if volumes > 1 else ())
    return np.arange(np.prod(shape), dtype=np.int16).reshape(shape, order="F")


def image(kind, volumes=1):
    data = stored(volumes)
    affine = np.diag([0.5, 0.75, 2.0, 1.0])
    img = kind(data, affine)
    img.header.set_slope_inter(2.0, -10.0)
    img.header.set_sform(affine, code=1)
    img.header.set_qform(affine, code=1)
    return img


def placed(t):
    """The affine of axes along A, S and R (RAS), spacing 0.5, 0.75, 2, the first value at t."""
    affine = np.eye(4)
    affine[:3, :3] = [[0, 0, -2.0], [0.5, 0, 0], [0, 0.75, 0]]
    affine[:3, 3] = t
    return affine


def origins(folder):
    sform, qform = placed([10, -20, 30]), placed([-7.5, 12.25, -3])
    layout = {"one": (nib.Nifti1Image, "<f4", 268), "two": (nib.Nifti2Image, "<f8", 376)}
    for prefix, (kind, real, qoffset_x) in layout.items():
        for form in ("sform", "qform", "nan"):
            img = kind(stored(), sform if form == "sform" else qform)
            img.header.set_slope_inter(2.0, -10.0)
            img.header.set_sform(sform, code=1 if form == "sform" else 0)
            img.header.set_qform(qform, code=1)
            path = f"{folder}/{prefix}-{form}.nii"
            nib.save(img, path)
            if form == "nan":  # qoffset_x NaN, qoffset_z infinite
                with open(path, "r+b") as file:
                    size = np.dtype(real).itemsize
                    for offset, value in ((qoffset_x, np.nan), (qoffset_x + 2 * size, np.inf)):
                        file.seek(offset)
                        file.write(np.array([value], dtype=real).tobytes())
    # Analyze records no place: the affine's offset is not written.
    nib.save(nib.AnalyzeImage(stored(), sform), f"{folder}/analyze.hdr")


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
    elif what == "origin":
        origins(folder)
    elif what == "volumes":
        nib.save(image(nib.Nifti1Image, int(sys.argv[3])), f"{folder}/run.nii")


main()
