#!/usr/bin/python3
"""Writes the DICOM segmentation fixtures of the reader's tests with pydicom, a library of the
field, its bits packed by pydicom's own pack_bits.

The segmentation: frames of 5 x 3 pixels (0.5 mm between rows, 2 mm between columns, the first
pixel at L -4, P 7), axial, of segments 1 "Liver" (CIELab 70, 5, 10), 2 "Tumour" (CIELab
53.24, 80.09, 67.2) and 3 (no name, no colour, no frame). Five frames: segment 1 at S 10, 13
and 19, segment 2 at S 13 and 19; none at 16. Pixel p of frame k is inside its segment when
(7 p + 3 k) % 5 < 3. The frames hold 15 bits each, so all but the first start inside a byte.

usage: segmentation-fixtures.py <file> <variant>
variants: binary, fractional (bytes of 200 inside and 100 outside), short (the pixel data cut
          by a byte), unnamed (frame 3 names no segment), offgrid (frame 4 at S 17.9), shifted
          (frame 5 moved 3 mm to the left), words (16 bits a pixel), sparse (frames of 200 x 200,
          frame 5 at S 180010: a map of gigabytes from a file of kilobytes)
"""
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.pixel_data_handlers.numpy_handler import pack_bits
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

SEG = "1.2.840.10008.5.1.4.1.1.66.4"
FRAMES = [(1, 10.0), (1, 13.0), (2, 13.0), (2, 19.0), (1, 19.0)]  # segment, S
ROWS, COLUMNS = 3, 5


def lab(l, a, b):
    return [round(l * 65535 / 100), round((a + 128) * 65535 / 255), round((b + 128) * 65535 / 255)]


def item(**elements):
    d = Dataset()
    for key, value in elements.items():
        setattr(d, key, value)
    return d


def main(path, variant):
    frames = list(FRAMES)
    positions = [[-4.0, 7.0, z] for _, z in frames]
    if variant == "offgrid":
        positions[3][2] = 17.9
    if variant == "shifted":
        positions[4][0] = -1.0
    rows, columns = (200, 200) if variant == "sparse" else (ROWS, COLUMNS)
    if variant == "sparse":
        positions[4][2] = 10.0 + 3 * 60000

    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = SEG
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    d = Dataset()
    d.file_meta = meta
    d.SOPClassUID = SEG
    d.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    d.Modality = "SEG"
    d.SeriesInstanceUID = generate_uid()
    d.SeriesNumber = 300
    d.SegmentationType = "FRACTIONAL" if variant == "fractional" else "BINARY"
    if variant == "fractional":
        d.SegmentationFractionalType = "PROBABILITY"
        d.MaximumFractionalValue = 255
    d.Rows, d.Columns = rows, columns
    d.SamplesPerPixel = 1
    d.PhotometricInterpretation = "MONOCHROME2"
    bits = {"fractional": 8, "words": 16}.get(variant, 1)
    d.BitsAllocated = d.BitsStored = bits
    d.HighBit = bits - 1
    d.PixelRepresentation = 0
    d.NumberOfFrames = len(frames)
    d.SegmentSequence = Sequence([
        item(SegmentNumber=1, SegmentLabel="Liver", SegmentAlgorithmType="MANUAL",
             RecommendedDisplayCIELabValue=lab(70, 5, 10)),
        item(SegmentNumber=2, SegmentLabel="Tumour", SegmentAlgorithmType="MANUAL",
             RecommendedDisplayCIELabValue=lab(53.24, 80.09, 67.2)),
        item(SegmentNumber=3, SegmentAlgorithmType="MANUAL"),
    ])
    d.SharedFunctionalGroupsSequence = Sequence([item(
        PlaneOrientationSequence=Sequence([item(ImageOrientationPatient=[1, 0, 0, 0, 1, 0])]),
        PixelMeasuresSequence=Sequence([item(PixelSpacing=[0.5, 2.0], SliceThickness=3.0)]),
    )])
    groups = []
    for k, (segment, _) in enumerate(frames):
        group = item(PlanePositionSequence=Sequence([item(ImagePositionPatient=positions[k])]))
        if not (variant == "unnamed" and k == 2):
            group.SegmentIdentificationSequence = Sequence([item(ReferencedSegmentNumber=segment)])
        groups.append(group)
    d.PerFrameFunctionalGroupsSequence = Sequence(groups)

    pixels = np.arange(rows * columns)
    inside = np.stack([(7 * pixels + 3 * k) % 5 < 3 for k in range(len(frames))])
    if variant == "fractional":
        data = np.where(inside, 200, 100).astype(np.uint8).tobytes()
    elif variant == "words":
        data = inside.astype(np.uint16).tobytes()
    else:
        data = pack_bits(inside.ravel().astype(np.uint8))
    if variant == "short":
        data = data[:-2]
    d.PixelData = data + (b"\0" if len(data) % 2 else b"")
    d["PixelData"].VR = "OW" if variant == "words" else "OB"
    d.is_little_endian, d.is_implicit_VR = True, False
    d.save_as(path, write_like_original=False)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
